#pragma once
// Answers of a fault server for the promotion's remote methods.
#include "client/remote/FaultServer.h"
#include "codec/TableCodec.h"
#include "records/RecordJson.h"
#include "remote/RemoteConnection.h"
#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <memory>

namespace nervalo::testing {

inline std::unique_ptr<RemoteConnection> Connection(int port) {
    auto c = std::make_unique<RemoteConnection>();
    c->SetParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    c->SetParam(QStringLiteral("Port"), QString::number(port));
    return c;
}

inline QByteArray ValueAnswer(const QJsonValue& v) {
    QJsonObject o{{QStringLiteral("result"), v}, {QStringLiteral("out"), QJsonObject()}};
    return FaultServer::Http(200, "application/json", QJsonDocument(o).toJson(QJsonDocument::Compact));
}

inline QByteArray TableAnswer(const Table& table) {
    QByteArray json;
    AppendTableJson(json, table);
    return FaultServer::Http(200, "application/json", "{\"result\":" + json + ",\"out\":{}}");
}

inline QByteArray ErrorAnswer() {
    return FaultServer::Http(500, "application/json",
                             R"({"error":{"class":"EDatabaseError","message":"down"}})");
}

// A stream answer announcing `announced` bytes and carrying `body`.
inline QByteArray StreamAnswer(const QByteArray& body, qint64 announced) {
    // The announced size may differ from the body, which is how short and long transfers are
    // staged.
    return FaultServer::Http(200, "application/octet-stream", body,
                             "X-Out-size: " + QByteArray::number(announced) + "\r\n");
}

inline TAcilisEkran Ekran(const QString& resim, const QString& arama, const QString& baslik = {}) {
    TAcilisEkran e;
    e.SetResim(resim);
    e.SetArama(arama);
    e.SetBaslik(baslik);
    return e;
}

// The hexadecimal text of a picture file of `size` × `size` in `colour`.
inline QString HexPicture(const char* format, QColor colour, int size = 16) {
    QImage i(size, size, QImage::Format_RGB32);
    i.fill(colour);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    i.save(&b, format);
    return QString::fromLatin1(bytes.toHex());
}

} // namespace nervalo::testing
