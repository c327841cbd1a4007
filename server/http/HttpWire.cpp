#include "HttpWire.h"
#include "Gzip.h"
#include <boost/beast/http/status.hpp>

namespace nervalo {

namespace {
void Line(std::string& out, std::string_view name, std::string_view value) {
    out.append(name).append(": ").append(value).append("\r\n");
}
} // namespace

std::string AnswerBytes(const HttpAnswer& answer, const WireOptions& options) {
    const QByteArray* body = &answer.body;
    std::optional<QByteArray> packed;
    const bool compressible = Compressible(answer.contentType);
    if (options.gzip && compressible && !answer.body.isEmpty()) {
        packed = Gzip(answer.body);
        if (packed)
            body = &*packed;
    }
    const auto status = static_cast<boost::beast::http::status>(answer.status);
    const boost::beast::string_view reason = boost::beast::http::obsolete_reason(status);

    std::string out;
    out.reserve(256 + (options.head ? 0 : static_cast<std::size_t>(body->size())));
    out.append("HTTP/1.1 ").append(std::to_string(answer.status)).append(" ");
    out.append(reason.data(), reason.size()).append("\r\n");
    for (const auto& [name, value] : answer.headers)
        Line(out, name.toStdString(), value.toStdString());
    if (!answer.contentType.isEmpty())
        Line(out, "Content-Type", answer.contentType.toStdString());
    if (packed)
        Line(out, "Content-Encoding", "gzip");
    if (compressible)
        Line(out, "Vary", "Accept-Encoding");
    Line(out, "Content-Length", std::to_string(body->size()));
    if (options.close || answer.close)
        Line(out, "Connection", "close");
    else if (options.keepAlive10)
        Line(out, "Connection", "keep-alive");
    out.append("\r\n");
    if (!options.head)
        out.append(body->constData(), static_cast<std::size_t>(body->size()));
    return out;
}

HttpAnswer FrontRefusal(int status, const QString& message) {
    HttpAnswer answer = ErrorAnswer(status, status >= 500 ? "EServerError" : "EMalformedRequest", message);
    answer.close = true;
    return answer;
}

HttpAnswer BusyAnswer() {
    HttpAnswer answer = ErrorAnswer(503, "EServerBusy",
                                    QStringLiteral("the server is busy; the call was not run, try it again"));
    answer.headers.emplace_back("Retry-After", "1");
    return answer;
}

} // namespace nervalo
