/*
 * Turns an HttpAnswer into the exact bytes of an HTTP/1.1 response, and builds the two answers the
 * front gives on its own. AnswerBytes may first re-encode a binary table compactly, then may
 * compress the body, then writes the status line, the answer's headers, the derived headers and,
 * unless HEAD, the body. FrontRefusal and BusyAnswer build on ErrorAnswer, so their bodies have
 * the usual error shape.
 */
#include "HttpWire.h"
#include "Gzip.h"
#include "codec/CompactTable.h"
#include "codec/TableCodec.h"
#include <boost/beast/http/status.hpp>

namespace nervalo {

namespace {
// Appends one header line ending in CRLF; name and value go in unchanged.
void Line(std::string& out, std::string_view name, std::string_view value) {
    out.append(name).append(": ").append(value).append("\r\n");
}

// A table in the plain binary encoding goes compact to a client that reads
// that; older clients keep getting what they asked for.
std::optional<QByteArray> Compacted(const HttpAnswer& answer, const WireOptions& options) {
    if (!options.compactTables || answer.contentType != kBinaryTableContentType)
        return std::nullopt;
    try {
        // The table passes through its decoded form; a WireError from either step leaves the
        // original bytes and type.
        return EncodeTableCompact(DecodeTableBinary(answer.body));
    } catch (const WireError&) {
        return std::nullopt; // not ours to mend: it goes as it came
    }
}
} // namespace

std::string AnswerBytes(const HttpAnswer& answer, const WireOptions& options) {
    const QByteArray* body = &answer.body;
    QByteArray contentType = answer.contentType;
    const std::optional<QByteArray> compact = Compacted(answer, options);
    if (compact) {
        body = &*compact;
        contentType = kCompactTableContentType;
    }
    std::optional<QByteArray> packed;
    const char* coding = nullptr;
    const bool compressible = Compressible(contentType);
    // The choice is made on the final content type, so a compacted table is judged as the compact
    // type. Zstd is taken only from kZstdFromBytes up; a smaller body, or a client without zstd,
    // gets gzip when allowed. When the chosen coder yields nothing, the body stays plain and no
    // Content-Encoding is sent.
    if (compressible && !body->isEmpty()) {
        if (options.zstd && body->size() >= kZstdFromBytes) {
            packed = Zstd(*body);
            coding = "zstd";
        } else if (options.gzip) {
            packed = Gzip(*body);
            coding = "gzip";
        }
        if (packed)
            body = &*packed;
    }
    const auto status = static_cast<boost::beast::http::status>(answer.status);
    const boost::beast::string_view reason = boost::beast::http::obsolete_reason(status);

    std::string out;
    // For HEAD no room is kept for the body, yet Content-Length below still gives the body's size.
    out.reserve(256 + (options.head ? 0 : static_cast<std::size_t>(body->size())));
    out.append("HTTP/1.1 ").append(std::to_string(answer.status)).append(" ");
    out.append(reason.data(), reason.size()).append("\r\n");
    for (const auto& [name, value] : answer.headers)
        Line(out, name.toStdString(), value.toStdString());
    if (!contentType.isEmpty())
        Line(out, "Content-Type", contentType.toStdString());
    if (packed)
        Line(out, "Content-Encoding", coding);
    // Vary goes out whenever the answer could differ by Accept-Encoding, even if nothing was
    // compressed; a compacted table also varies by Accept.
    if (compressible || compact)
        Line(out, "Vary", compact ? "Accept, Accept-Encoding" : "Accept-Encoding");
    Line(out, "Content-Length", std::to_string(body->size()));
    // A close from either side wins over HTTP/1.0 keep-alive.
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
    // Status 500 and above gets EServerError, the rest EMalformedRequest: 413 gives
    // EMalformedRequest, 503 EServerError.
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
