/*
 * Turns a handler's MethodResult into an HTTP Reply according to the method's declared ResultKind,
 * and builds error replies. EncodeResult picks one of three shapes: a table, a stream, or a JSON
 * value. Each branch first checks that the result holds the matching alternative and throws
 * std::logic_error through Mismatch when it does not. The JSON shapes always carry an empty "out"
 * object, and a stream reports its out parameter as a header holding the byte count.
 */
#include "ResultEncoding.h"
#include "codec/TableCodec.h"
#include "codec/Wire.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

namespace nervalo {

namespace {
bool IsTableKind(ResultKind kind) {
    // DataPacket and Reader results share the same table encoding.
    return kind == ResultKind::DataPacket || kind == ResultKind::Reader;
}

[[noreturn]] void Mismatch(const MethodSpec& method) {
    throw std::logic_error(std::string("the handler of ") + method.name +
                           " answered the wrong kind of result");
}
} // namespace

Reply EncodeResult(const MethodSpec& method, const MethodResult& result, bool binaryTables) {
    Reply reply;
    if (IsTableKind(method.result)) {
        const Table* table = result.table();
        if (!table)
            Mismatch(method);
        // When binary tables are chosen, the body is the bare binary table with no "result"/"out"
        // envelope.
        if (binaryTables) {
            reply.contentType = kBinaryTableContentType;
            reply.body = EncodeTableBinary(*table);
            return reply;
        }
        // Tables are written straight into the envelope: a QJsonDocument of
        // a large table would cost many times its size.
        reply.contentType = kJsonContentType;
        // The envelope is assembled by hand around the table JSON, so the prefix and suffix must
        // stay valid JSON together with what AppendTableJson writes.
        reply.body = QByteArrayLiteral("{\"result\":");
        AppendTableJson(reply.body, *table);
        reply.body += QByteArrayLiteral(",\"out\":{}}");
        return reply;
    }
    if (method.result == ResultKind::Stream) {
        const StreamBytes* stream = result.stream();
        if (!stream)
            Mismatch(method);
        reply.contentType = kStreamContentType;
        reply.body = stream->bytes;
        // Only a stream reports an out parameter, and its value is the length of the bytes sent: a
        // 2048-byte image gives "2048".
        if (const ParamSpec* out = method.outParam())
            reply.headers.emplace_back(QByteArray(kOutHeaderPrefix) + out->name,
                                       QByteArray::number(stream->bytes.size()));
        return reply;
    }
    const QJsonValue* value = result.json();
    if (!value)
        Mismatch(method);
    reply.contentType = kJsonContentType;
    reply.body =
        QJsonDocument(QJsonObject{{QStringLiteral("result"), *value}, {QStringLiteral("out"), QJsonObject()}})
            .toJson(QJsonDocument::Compact);
    return reply;
}

// The status comes from the caller and the body from ErrorBody. Headers are left as Reply has them
// by default.
Reply ErrorReply(int status, const QString& errorClass, const QString& message) {
    Reply reply;
    reply.status = status;
    reply.contentType = kJsonContentType;
    reply.body = ErrorBody(errorClass, message);
    return reply;
}

} // namespace nervalo
