#include "HttpServer.h"
#include "RequestLog.h"
#include "catalogue/Catalogue.h"
#include "codec/Wire.h"
#include "methods/Dispatcher.h"
#include "web/WebEndpoints.h"
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <httplib.h>

namespace nervalo {

namespace {
void SendError(httplib::Response& res, int status, const char* errorClass, const QString& message) {
    res.status = status;
    const QByteArray body = ErrorBody(QLatin1String(errorClass), message);
    res.set_content(body.constData(), static_cast<std::size_t>(body.size()), kJsonContentType);
}

// Refusals that must happen before httplib reads (or inflates) the body. The
// body stays unread, so the connection is not reused.
httplib::Server::HandlerResponse RefuseEarly(const httplib::Request& req, httplib::Response& res,
                                             std::size_t maxBody) {
    const auto refuse = [&](int status, const QString& message) {
        SendError(res, status, "EMalformedRequest", message);
        res.set_header("Connection", "close");
        return httplib::Server::HandlerResponse::Handled;
    };
    if (req.method == "POST" && !req.has_header("Content-Length"))
        return refuse(411, QStringLiteral("a request body needs a Content-Length"));
    if (req.has_header("Content-Length")) {
        const std::string length = req.get_header_value("Content-Length");
        char* end = nullptr;
        const unsigned long long n = std::strtoull(length.c_str(), &end, 10);
        if (length.empty() || *end != '\0' || n > maxBody)
            return refuse(413, QStringLiteral("the request body is larger than %1 bytes").arg(maxBody));
    }
    if (req.has_header("Content-Encoding"))
        return refuse(415, QStringLiteral("compressed request bodies are not accepted (Content-Encoding: %1)")
                               .arg(QString::fromStdString(req.get_header_value("Content-Encoding"))));
    return httplib::Server::HandlerResponse::Unhandled;
}

// Answers of httplib itself (unknown path, unreadable request) get the same
// error body as everything else.
void FillErrorBody(const httplib::Request& req, httplib::Response& res) {
    if (!res.body.empty())
        return;
    switch (res.status) {
    case 404:
        SendError(res, 404, "EMethodNotFound",
                  QStringLiteral("no such path: %1").arg(QString::fromStdString(req.path)));
        return;
    case 413:
        SendError(res, 413, "EMalformedRequest", QStringLiteral("the request body is too large"));
        return;
    case 415:
        SendError(res, 415, "EMalformedRequest",
                  QStringLiteral("the request's Content-Encoding is not accepted"));
        return;
    default:
        if (res.status >= 500)
            SendError(res, res.status, "EServerError", QStringLiteral("the server could not answer"));
        else
            SendError(res, res.status, "EMalformedRequest", QStringLiteral("the request could not be read"));
    }
}

void Send(httplib::Response& res, const WebReply& reply) {
    res.status = reply.status;
    res.set_content(reply.body.constData(), static_cast<std::size_t>(reply.body.size()),
                    reply.contentType.constData());
}

QMap<QString, QString> QueryOf(const httplib::Request& req) {
    QMap<QString, QString> values;
    for (const auto& [name, value] : req.params)
        values.insert(QString::fromStdString(name), QString::fromStdString(value));
    return values;
}

// An application/x-www-form-urlencoded body.
QMap<QString, QString> FormOf(const httplib::Request& req) {
    QByteArray body = QByteArray::fromStdString(req.body);
    body.replace('+', ' ');
    QMap<QString, QString> values;
    for (const auto& [name, value] : QUrlQuery(QString::fromLatin1(body)).queryItems(QUrl::FullyDecoded))
        values.insert(name, value);
    return values;
}

void RouteWeb(httplib::Server& s, const QString& installer) {
    s.Get("/resimgoster.ashx", [](const httplib::Request& req, httplib::Response& res) {
        Send(res, ItemPicturePage(QString::fromStdString(req.get_param_value("id"))));
    });
    s.Get("/formmailgonder.aspx", [](const httplib::Request& req, httplib::Response& res) {
        Send(res, RequestFormPage(QueryOf(req)));
    });
    s.Post("/formmailgonder.aspx", [](const httplib::Request& req, httplib::Response& res) {
        Send(res, SubmitRequestForm(FormOf(req)));
    });
    s.Get("/exe/TelvarTicaretSetup.exe", [installer](const httplib::Request&, httplib::Response& res) {
        Send(res, InstallerFile(installer));
    });
}

void Serve(const Dispatcher& dispatcher, RequestLog* log, const httplib::Request& req,
           httplib::Response& res) {
    QElapsedTimer timer;
    timer.start();
    const QString method = QString::fromStdString(req.matches[1].str());
    const Reply reply =
        dispatcher.call(method, QByteArrayView(req.body.data(), static_cast<qsizetype>(req.body.size())),
                        QByteArrayView(req.get_header_value("Accept")),
                        QByteArrayView(req.get_header_value(kIdempotencyHeader)));
    res.status = reply.status;
    for (const auto& [name, value] : reply.headers)
        res.set_header(name.toStdString(), value.toStdString());
    res.set_content(reply.body.constData(), static_cast<std::size_t>(reply.body.size()),
                    reply.contentType.constData());
    if (log)
        log->write(method, reply.params, reply.status, static_cast<double>(timer.nsecsElapsed()) / 1e6);
}
} // namespace

HttpServer::HttpServer(const Dispatcher& dispatcher, RequestLog* log, const HttpSettings& settings)
    : server_(std::make_unique<httplib::Server>()) {
    httplib::Server& s = *server_;
    const int threads = settings.threads;
    s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    s.set_tcp_nodelay(true);
    s.set_keep_alive_max_count(static_cast<std::size_t>(settings.keepAliveMaxCount));
    s.set_keep_alive_timeout(settings.keepAliveTimeoutSeconds);
    s.set_read_timeout(settings.ioTimeoutSeconds);
    s.set_write_timeout(settings.ioTimeoutSeconds);
    s.set_payload_max_length(settings.maxBodyBytes);

    const std::size_t maxBody = settings.maxBodyBytes;
    s.set_pre_routing_handler([maxBody](const httplib::Request& req, httplib::Response& res) {
        return RefuseEarly(req, res, maxBody);
    });
    s.set_error_handler([](const httplib::Request& req, httplib::Response& res) { FillErrorBody(req, res); });
    s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        SendError(res, 500, "EServerError", QStringLiteral("the server could not answer"));
    });

    s.Get("/datasnap/", [](const httplib::Request&, httplib::Response& res) {
        const QJsonObject hello{{QStringLiteral("server"), QStringLiteral("nervalo-server")},
                                {QStringLiteral("methods"), static_cast<int>(Methods().size())}};
        const QByteArray body = QJsonDocument(hello).toJson(QJsonDocument::Compact);
        res.set_content(body.constData(), static_cast<std::size_t>(body.size()), kJsonContentType);
    });
    RouteWeb(s, settings.installer);
    s.Post(std::string("/datasnap/") + kServerClass + "/([^/]+)",
           [&dispatcher, log](const httplib::Request& req, httplib::Response& res) {
               Serve(dispatcher, log, req, res);
           });
}

HttpServer::~HttpServer() = default;

int HttpServer::bind(const std::string& host, int port) {
    if (port == 0)
        return server_->bind_to_any_port(host);
    return server_->bind_to_port(host, port) ? port : -1;
}

bool HttpServer::run() {
    return server_->listen_after_bind();
}

void HttpServer::stop() {
    server_->stop();
}

} // namespace nervalo
