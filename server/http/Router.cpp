/*
 * Decides what each parsed HTTP request gets: checkHead judges a request head alone, before any
 * body, and route answers the whole request. route wraps routeUnguarded so that any exception
 * turns into a plain 500. routeUnguarded matches method and path against a fixed set: a hello on
 * /datasnap/, remote calls under /datasnap/<server class>/, and the web pages. Remote calls go
 * through remoteCall, which screens the JSON shape, reads the caller from Authorization, hands the
 * call to the dispatcher and logs it; the public writes first pass limitWrites.
 */
#include "Router.h"
#include "JsonLimits.h"
#include "RequestLog.h"
#include "catalogue/Catalogue.h"
#include "codec/Wire.h"
#include "methods/Dispatcher.h"
#include "web/WebEndpoints.h"
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <algorithm>
#include <cctype>
#include <charconv>

namespace nervalo {

namespace {
// ASCII case-insensitive equality; lengths must match, so a prefix never matches.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

HttpAnswer FromWeb(const WebReply& reply) {
    HttpAnswer answer;
    answer.status = reply.status;
    answer.contentType = reply.contentType;
    answer.body = reply.body;
    return answer;
}

// QUrlQuery does not read '+' as a space, so it is replaced first; a literal plus arrives as %2B
// and survives decoding. A repeated name keeps its last value: a=1&a=2 gives a=2.
QMap<QString, QString> Pairs(const QByteArray& encoded) {
    QByteArray text = encoded;
    text.replace('+', ' ');
    QMap<QString, QString> values;
    for (const auto& [name, value] : QUrlQuery(QString::fromUtf8(text)).queryItems(QUrl::FullyDecoded))
        values.insert(name, value);
    return values;
}

QMap<QString, QString> QueryOf(const HttpRequest& request) {
    const std::string_view target = request.target;
    const std::size_t mark = target.find('?');
    // No '?' means no query: /x gives an empty map, /x?id=7 gives id=7.
    if (mark == std::string_view::npos)
        return {};
    const std::string_view query = target.substr(mark + 1);
    return Pairs(QByteArray(query.data(), static_cast<qsizetype>(query.size())));
}

// The word matches in any case and must be followed by a space, so a bare "Bearer" with nothing
// after it is neither scheme.
bool StartsWithWord(std::string_view text, std::string_view word) {
    return text.size() > word.size() && SameName(text.substr(0, word.size()), word) &&
           text[word.size()] == ' ';
}

// Who calls: the address, and the Authorization header's credentials
// ("Basic", on the sign-in) or session token ("Bearer").
Caller CallerOf(const HttpRequest& request) {
    Caller caller;
    caller.peer = QString::fromStdString(request.peer);
    const std::string_view authorization = request.header("Authorization");
    if (StartsWithWord(authorization, "Basic")) {
        // The offsets 6 and 7 skip "Basic " and "Bearer ", including the space StartsWithWord
        // checked.
        const QByteArray decoded = QByteArray::fromBase64(
            QByteArray(authorization.data() + 6, static_cast<qsizetype>(authorization.size() - 6)).trimmed());
        // Split at the first colon, so a password may itself hold colons; without a colon no
        // credentials are set.
        const qsizetype colon = decoded.indexOf(':');
        if (colon >= 0) {
            caller.hasCredentials = true;
            caller.user = QString::fromUtf8(decoded.left(colon));
            caller.password = QString::fromUtf8(decoded.mid(colon + 1));
        }
    } else if (StartsWithWord(authorization, "Bearer")) {
        caller.token =
            QByteArray(authorization.data() + 7, static_cast<qsizetype>(authorization.size() - 7)).trimmed();
    }
    return caller;
}

// application/json, with or without parameters such as a charset.
bool IsJson(std::string_view contentType) {
    // Parameters after ';' are dropped and spaces trimmed: "Application/JSON; charset=utf-8"
    // matches.
    const std::string_view type = contentType.substr(0, contentType.find(';'));
    std::size_t b = 0, e = type.size();
    while (b < e && type[b] == ' ')
        ++b;
    while (e > b && type[e - 1] == ' ')
        --e;
    return SameName(type.substr(b, e - b), "application/json");
}

QString PathText(const HttpRequest& request) {
    const std::string_view path = request.path();
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}
} // namespace

// The first header with a matching name wins; none gives an empty view, which hasHeader tells
// apart from a header sent empty.
std::string_view HttpRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (SameName(key, name))
            return value;
    return {};
}

bool HttpRequest::hasHeader(std::string_view name) const {
    return std::any_of(headers.begin(), headers.end(),
                       [name](const auto& h) { return SameName(h.first, name); });
}

std::string_view HttpRequest::path() const {
    const std::string_view t = target;
    return t.substr(0, t.find('?'));
}

HttpAnswer ErrorAnswer(int status, const char* errorClass, const QString& message) {
    HttpAnswer answer;
    answer.status = status;
    answer.contentType = kJsonContentType;
    answer.body = ErrorBody(QLatin1String(errorClass), message);
    return answer;
}

Router::Router(const Dispatcher& dispatcher, RequestLog* log, RouterSettings settings)
    : dispatcher_(dispatcher), log_(log), settings_(std::move(settings)) {}

std::optional<HttpAnswer> Router::checkHead(const HttpRequest& head) const {
    // Every refusal here sets close, so the connection ends after the answer.
    const auto refuse = [](int status, const QString& message) {
        HttpAnswer answer = ErrorAnswer(status, "EMalformedRequest", message);
        answer.close = true;
        return answer;
    };
    // A POST without Content-Length gets 411; other methods may omit it.
    if (head.method == "POST" && !head.hasHeader("Content-Length"))
        return refuse(411, QStringLiteral("a request body needs a Content-Length"));
    if (head.hasHeader("Content-Length")) {
        const std::string_view length = head.header("Content-Length");
        unsigned long long n = 0;
        // The whole value must parse as an unsigned decimal: an empty value, "12abc", "-1", one
        // too large for unsigned long long, or one above maxBodyBytes all get 413.
        const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), n);
        if (length.empty() || error != std::errc() || end != length.data() + length.size() ||
            n > settings_.maxBodyBytes)
            return refuse(
                413, QStringLiteral("the request body is larger than %1 bytes").arg(settings_.maxBodyBytes));
    }
    // Any Content-Encoding, whatever its value, gets 415.
    if (head.hasHeader("Content-Encoding")) {
        const std::string_view encoding = head.header("Content-Encoding");
        return refuse(415,
                      QStringLiteral("compressed request bodies are not accepted (Content-Encoding: %1)")
                          .arg(QString::fromUtf8(encoding.data(), static_cast<qsizetype>(encoding.size()))));
    }
    return std::nullopt;
}

HttpAnswer Router::route(const HttpRequest& request) const {
    // Any exception becomes the same generic 500, so its text never reaches the client.
    try {
        return routeUnguarded(request);
    } catch (...) {
        return ErrorAnswer(500, "EServerError", QStringLiteral("the server could not answer"));
    }
}

HttpAnswer Router::routeUnguarded(const HttpRequest& request) const {
    const std::string_view path = request.path();
    // HEAD is routed exactly as GET.
    const bool get = request.method == "GET" || request.method == "HEAD";
    const bool post = request.method == "POST";
    static const std::string callPrefix = std::string("/datasnap/") + kServerClass + "/";

    if (get && path == "/datasnap/") {
        const QJsonObject hello{{QStringLiteral("server"), QStringLiteral("nervalo-server")},
                                {QStringLiteral("methods"), static_cast<int>(Methods().size())}};
        HttpAnswer answer;
        answer.contentType = kJsonContentType;
        answer.body = QJsonDocument(hello).toJson(QJsonDocument::Compact);
        return answer;
    }
    if (request.method == "OPTIONS") {
        HttpAnswer refused =
            ErrorAnswer(405, "EMethodNotAllowed", QStringLiteral("OPTIONS is not answered here"));
        refused.headers.emplace_back("Allow", "GET, HEAD, POST");
        return refused;
    }
    // The path needs a nonempty name after the prefix and no further slash; a path with a deeper
    // segment falls through to the 404 at the end.
    if (post && path.size() > callPrefix.size() && path.substr(0, callPrefix.size()) == callPrefix) {
        const std::string_view name = path.substr(callPrefix.size());
        if (name.find('/') == std::string_view::npos) {
            // Checked before the method name is used, so even an unknown method gets 415 for a
            // wrong type.
            if (!IsJson(request.header("Content-Type")))
                return ErrorAnswer(
                    415, "EMalformedRequest",
                    QStringLiteral("a remote call must be sent as Content-Type: application/json"));
            const QString method = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
            // Every method whose name begins with MailGonserCari shares the mail budget of the
            // caller's address.
            if (method.startsWith(QLatin1String("MailGonserCari")))
                if (std::optional<HttpAnswer> limited = limitWrites(request, "mail"))
                    return *limited;
            return remoteCall(request, method);
        }
    }
    if (get && path == "/resimgoster.ashx")
        return FromWeb(ItemPicturePage(QueryOf(request).value(QStringLiteral("id"))));
    if (get && path == "/formmailgonder.aspx")
        return FromWeb(RequestFormPage(QueryOf(request)));
    if (post && path == "/formmailgonder.aspx") {
        if (std::optional<HttpAnswer> limited = limitWrites(request, "form"))
            return *limited;
        return FromWeb(SubmitRequestForm(Pairs(QByteArray::fromStdString(request.body))));
    }
    if (get && path == "/")
        return FromWeb(HomePage(settings_.version, !settings_.installer.isEmpty()));
    if (get && path == "/exe/TelvarTicaretSetup.exe")
        return FromWeb(InstallerFile(settings_.installer));
    // The 404 message carries the path as sent, without its query.
    return ErrorAnswer(404, "EMethodNotFound", QStringLiteral("no such path: %1").arg(PathText(request)));
}

std::optional<HttpAnswer> Router::limitWrites(const HttpRequest& request, const char* kind) const {
    if (writes_.allow(QLatin1String(kind) + QLatin1Char(':') + QString::fromStdString(request.peer)))
        return std::nullopt;
    HttpAnswer answer = ErrorAnswer(429, "ETooManyRequests",
                                    QStringLiteral("too many requests from %1: try again in a few minutes")
                                        .arg(QString::fromStdString(request.peer)));
    answer.headers.emplace_back("Retry-After",
                                QByteArray::number(static_cast<int>(writes_.window().count())));
    return answer;
}

HttpAnswer Router::remoteCall(const HttpRequest& request, const QString& method) const {
    QElapsedTimer timer;
    // The timer runs from before the shape check to after the dispatcher; a body refused for its
    // shape returns before the dispatcher and is not logged.
    timer.start();
    // Before any parser sees the body: a deep or huge JSON costs it many times its size.
    if (const char* problem = JsonShapeProblem(request.body))
        return ErrorAnswer(400, "EMalformedRequest", QString::fromLatin1(problem));
    const std::string_view accept = request.header("Accept");
    const std::string_view key = request.header(kIdempotencyHeader);
    // Passed by reference to the dispatcher; afterwards a session on it names the logged user,
    // else the Basic user name does.
    Caller caller = CallerOf(request);
    const Reply reply = dispatcher_.call(
        method, QByteArrayView(request.body.data(), static_cast<qsizetype>(request.body.size())),
        QByteArrayView(accept.data(), static_cast<qsizetype>(accept.size())),
        QByteArrayView(key.data(), static_cast<qsizetype>(key.size())), caller);
    HttpAnswer answer;
    answer.status = reply.status;
    answer.contentType = reply.contentType;
    answer.body = reply.body;
    answer.headers = reply.headers;
    // The log gets reply.params rather than the raw body, and write masks them; the time is
    // nanoseconds over 1e6, so milliseconds.
    if (log_)
        log_->write(method, reply.params, reply.status, static_cast<double>(timer.nsecsElapsed()) / 1e6,
                    caller.peer, caller.session ? caller.session->name : caller.user);
    return answer;
}

} // namespace nervalo
