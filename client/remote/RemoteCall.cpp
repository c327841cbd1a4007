// The shared half of the proxy: building the request, sending it with an
// idempotency key, and reading each result kind.
#include "RemoteCall.h"
#include "JsonTableDecoder.h"
#include "RemoteError.h"
#include "catalogue/Catalogue.h"
#include "codec/CompactTable.h"
#include "codec/TableCodec.h"
#include "codec/Wire.h"
#include "records/RecordJson.h"
#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <cmath>

namespace nervalo {

namespace {

// Both kinds arrive as a table and decode the same way; they differ only in how they are handed
// out, by AsPacket or AsReader.
bool IsTable(ResultKind kind) {
    return kind == ResultKind::DataPacket || kind == ResultKind::Reader;
}

// The table encodings asked for, best first: "json" only JSON, "binary" the
// plain binary encoding, anything else the compact one (a server that does
// not know it answers the plain one, whose name it contains).
QByteArray TableAccept(const QString& encoding) {
    const QByteArray json(kJsonContentType);
    // The comparison is case-sensitive, so "JSON" or an empty setting falls through to the compact
    // list.
    if (encoding == QLatin1String("json"))
        return json;
    if (encoding == QLatin1String("binary"))
        return QByteArray(kBinaryTableContentType) + ", " + json;
    return QByteArray(kCompactTableContentType) + ", " + kBinaryTableContentType + ", " + json;
}

[[noreturn]] void ThrowHttpError(const HttpReply& reply) {
    // A body that is not JSON gives an empty object here, so it also ends up with an empty class.
    const QJsonObject error =
        QJsonDocument::fromJson(reply.body).object().value(QStringLiteral("error")).toObject();
    const QString cls = error.value(QStringLiteral("class")).toString();
    // A server error of the form {"error":{"class","message"}} keeps its class. Anything else
    // becomes a protocol error naming the status and at most the first 200 bytes of the body.
    if (!cls.isEmpty())
        throw RemoteError(cls, error.value(QStringLiteral("message")).toString());
    throw RemoteError(kProtocolError, QStringLiteral("HTTP %1: %2")
                                          .arg(reply.status)
                                          .arg(QString::fromUtf8(reply.body.left(200)).simplified()));
}

QJsonObject ParseEnvelope(const QByteArray& body) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // Used for scalar and record results; the "result" key must be present even when its value is
    // null.
    if (error.error != QJsonParseError::NoError || !doc.isObject() ||
        !doc.object().contains(QStringLiteral("result")))
        throw RemoteError(kProtocolError, QStringLiteral("the answer is not a call result"));
    return doc.object();
}

qint64 ParseOutHeader(const HttpReply& reply, const ParamSpec& out) {
    // A stream method gives its out parameter's size in a header named by the prefix plus the
    // parameter name. A missing or non-numeric header fails toLongLong, and so do negative sizes.
    const QByteArray raw = reply.header(QByteArray(kOutHeaderPrefix) + out.name);
    bool ok = false;
    const qint64 size = raw.toLongLong(&ok);
    if (!ok || size < 0)
        throw RemoteError(kProtocolError,
                          QStringLiteral("the answer has no valid %1 size").arg(QLatin1String(out.name)));
    return size;
}

// The sign-in sends the credentials; every other call the session.
HttpHeaders Authorization(SessionState& session, bool signIn) {
    // The session is shared, so it is read under its mutex. A sign-in with an empty user and
    // password, or a later call without a token, sends no Authorization header at all.
    const std::lock_guard lock(session.mutex);
    if (signIn && (!session.user.isEmpty() || !session.password.isEmpty()))
        return {{"Authorization",
                 "Basic " + (session.user + QLatin1Char(':') + session.password).toUtf8().toBase64()}};
    if (!signIn && !session.token.isEmpty())
        return {{"Authorization", "Bearer " + session.token}};
    return {};
}

void KeepSession(SessionState& session, const HttpReply& reply) {
    const QByteArray token = reply.header(kSessionHeader);
    // Only a successful answer that carries a token replaces the stored one; otherwise the
    // previous token stays.
    if (reply.status != 200 || token.isEmpty())
        return;
    const std::lock_guard lock(session.mutex);
    session.token = token;
}

// A session the server no longer knows (idle too long, revoked, the server's
// database replaced): sign in once more with the credentials in memory.
// True when that gave a new session.
bool SignInAgain(Transport& transport, SessionState& session, const QString& context) {
    QString workstation;
    {
        const std::lock_guard lock(session.mutex);
        // With no user in memory there is nothing to sign in with, so the caller keeps the 401
        // reply.
        if (session.user.isEmpty())
            return false;
        // Copied out so the lock is released before Authorization takes the same mutex again; a
        // std::mutex held twice would deadlock.
        workstation = session.workstation;
    }
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("params"), QJsonArray{workstation}}})
                                .toJson(QJsonDocument::Compact);
    const HttpHeaders headers =
        HttpHeaders{{"Content-Type", kJsonContentType}} + Authorization(session, true);
    const HttpReply reply = transport.post(MethodPath(context, QStringLiteral("BuyukGetir")), body, headers);
    KeepSession(session, reply);
    // Counts as success only with a 200 and a new session header, the same condition KeepSession
    // needs to store the token.
    return reply.status == 200 && !reply.header(kSessionHeader).isEmpty();
}

} // namespace

TServerMethods1Client::TServerMethods1Client(RemoteConnection& connection) : connection_(connection) {
    // Refuses a connection that is not open, so every later call starts from a connected
    // connection.
    if (!connection.Connected())
        throw RemoteError(
            kConnectionClosed,
            QStringLiteral("Connection cannot be nil.  Make sure the connection has been opened."));
}

TServerMethods1Client::~TServerMethods1Client() = default;

QJsonValue TServerMethods1Client::Consume(std::unique_ptr<TSonucBilgisi>& record) {
    // Serializes the record and then releases it: the caller's pointer is empty afterwards. A null
    // record is sent as JSON null.
    QJsonValue json = record ? QJsonValue(Marshal(*record)) : QJsonValue(QJsonValue::Null);
    record.reset();
    return json;
}

TServerMethods1Client::Reply TServerMethods1Client::Call(const char* name,
                                                         std::initializer_list<QJsonValue> args) {
    const MethodSpec* method = FindMethod(QLatin1String(name));
    // An unknown name or a wrong argument count is a mismatch between this proxy and the
    // catalogue, so it raises logic_error rather than a remote error.
    if (!method || method->inputCount() != static_cast<int>(args.size()))
        throw std::logic_error(std::string("proxy and catalogue disagree on ") + name);
    Transport* transport = connection_.transport();
    if (!transport)
        throw RemoteError(
            kConnectionClosed,
            QStringLiteral("Connection cannot be nil.  Make sure the connection has been opened."));

    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("params"), QJsonArray(args)}})
                                .toJson(QJsonDocument::Compact);
    // A fresh UUID is made for each Call. The retry below reuses these headers, so the server sees
    // one key for both attempts.
    HttpHeaders headers{
        {"Content-Type", kJsonContentType},
        {kIdempotencyHeader, QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1()},
        {"Accept", IsTable(method->result) ? TableAccept(connection_.Param(QStringLiteral("TableEncoding")))
                                           : QByteArray(kJsonContentType)},
    };
    const QString context = connection_.Param(QStringLiteral("DatasnapContext"));
    const QString path = MethodPath(context, QLatin1String(name));
    SessionState& session = *connection_.Session();
    const bool signIn = qstrcmp(name, "BuyukGetir") == 0;
    HttpReply reply = transport->post(path, body, headers + Authorization(session, signIn));
    if (signIn)
        KeepSession(session, reply);
    else if (reply.status == 401 && SignInAgain(*transport, session, context))
        reply = transport->post(path, body, headers + Authorization(session, false)); // same Idempotency-Key
    if (reply.status < 200 || reply.status > 299)
        ThrowHttpError(reply);

    Reply out;
    out.method = method;
    try {
        // Stream results keep the raw body and the size header. A content type that starts with
        // the binary table type goes to DecodeTableBinary and any other to the JSON decoder.
        // Scalars and records keep the envelope's "result".
        if (method->result == ResultKind::Stream) {
            out.outSize = ParseOutHeader(reply, *method->outParam());
            out.stream = reply.body;
        } else if (IsTable(method->result)) {
            out.table = reply.contentType.startsWith(kBinaryTableContentType) ? DecodeTableBinary(reply.body)
                                                                              : DecodeResultTable(reply.body);
        } else {
            out.result = ParseEnvelope(reply.body).value(QStringLiteral("result"));
        }
    } catch (const WireError& e) {
        // Faults from either table decoder become protocol errors, like other malformed answers.
        throw RemoteError(kProtocolError, QString::fromStdString(e.what()));
    }
    return out;
}

qint32 TServerMethods1Client::AsInteger(const Reply& reply) {
    // A non-number gives NaN, which also fails the integer test. Examples: 3.5 fails the
    // truncation test, and 2147483648 and −2147483648 both fail the bound, because only magnitudes
    // up to 2147483647 pass.
    const double v = reply.result.toDouble(std::nan(""));
    if (!reply.result.isDouble() || v != std::trunc(v) || std::abs(v) > 2147483647.0)
        throw RemoteError(kProtocolError,
                          QStringLiteral("%1 answered no Integer").arg(QLatin1String(reply.method->name)));
    return static_cast<qint32>(v);
}

bool TServerMethods1Client::AsBoolean(const Reply& reply) {
    if (!reply.result.isBool())
        throw RemoteError(kProtocolError,
                          QStringLiteral("%1 answered no Boolean").arg(QLatin1String(reply.method->name)));
    return reply.result.toBool();
}

QString TServerMethods1Client::AsText(const Reply& reply) {
    if (!reply.result.isString())
        throw RemoteError(kProtocolError,
                          QStringLiteral("%1 answered no text").arg(QLatin1String(reply.method->name)));
    return reply.result.toString();
}

Table TServerMethods1Client::AsPacket(Reply&& reply) {
    // Moves the table out, leaving the reply's table in its moved-from state.
    return std::move(reply.table);
}

TableReader* TServerMethods1Client::AsReader(Reply&& reply) {
    auto reader = std::make_shared<TableReader>(std::move(reply.table));
    // owned_ keeps the reader alive, so the returned raw pointer stays valid until this client is
    // destroyed.
    owned_.push_back(reader);
    return reader.get();
}

QIODevice* TServerMethods1Client::AsStream(Reply&& reply, qint64& size) {
    auto buffer = std::make_shared<QBuffer>();
    // The caller reads from position 0 of the body. The reported size comes from the out header,
    // not from the buffer's length.
    buffer->setData(reply.stream);
    buffer->open(QIODevice::ReadOnly);
    owned_.push_back(buffer);
    size = reply.outSize;
    return buffer.get();
}

template <class R> R* TServerMethods1Client::AsRecord(const Reply& reply) {
    std::shared_ptr<R> record;
    try {
        record = Unmarshal<R>(reply.result);
    } catch (const MarshalError& e) {
        throw RemoteError(kProtocolError, QString::fromStdString(e.what()));
    }
    // A null result gives nullptr, and nothing is kept in owned_.
    if (!record)
        return nullptr;
    owned_.push_back(record);
    return record.get();
}

// The template is defined only in this file, so each record type the proxy returns needs its own
// instantiation here.
template TSonucBilgisi* TServerMethods1Client::AsRecord<TSonucBilgisi>(const Reply&);
template TSiparisDipAyrinti* TServerMethods1Client::AsRecord<TSiparisDipAyrinti>(const Reply&);
template TTusSonuclari* TServerMethods1Client::AsRecord<TTusSonuclari>(const Reply&);
template TMobilCariBilgisi* TServerMethods1Client::AsRecord<TMobilCariBilgisi>(const Reply&);
template TAcilisEkran* TServerMethods1Client::AsRecord<TAcilisEkran>(const Reply&);
template TAcilisEkranlariki* TServerMethods1Client::AsRecord<TAcilisEkranlariki>(const Reply&);

} // namespace nervalo
