#pragma once
// Plain HTTP/1.1 over a socket, for tests that must send what a well-behaved
// client never would (no Content-Length, a gzip-encoded body, a lying
// length) and read the answer exactly as it arrives. Every request asks the
// server to close the connection afterwards.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>

namespace nervalo {

class Table;

struct WireReply {
    int status = 0;                       // 0: no answer
    QMap<QByteArray, QByteArray> headers; // lower-case names
    QByteArray body;

    QJsonObject json() const;   // the body as a JSON object (empty when it is not one)
    QString errorClass() const; // error.class of a JSON error body
    QJsonValue result() const;  // "result" of a JSON success body
};

// A request with the given extra header lines ("Name: value") and body;
// Content-Length is added unless `withLength` is false.
QByteArray HttpRequest(const QByteArray& method, const QByteArray& path, const QList<QByteArray>& headers,
                       const QByteArray& body, bool withLength = true);

WireReply Send(int port, const QByteArray& request);

// POST /datasnap/TServerMethods1/<method> with {"params": params}, signed
// in: unless `headers` carry an Authorization of their own, BuyukGetir of a
// "DEMO-NAME" workstation sends NAME's demo credentials, and every other
// method the session of the demo user its login record stands for (the
// manager when it has none, or names a dealer account without a demo user).
WireReply Call(int port, const QString& method, const QJsonArray& params,
               const QList<QByteArray>& headers = {});
// The same call without any Authorization.
WireReply Anonymous(int port, const QString& method, const QJsonArray& params,
                    const QList<QByteArray>& headers = {});

// "Authorization: Basic …" for `user` and `password`.
QByteArray BasicAuthorization(const QString& user, const QString& password);
// The session token of demo user `user` on the server at `port` (signed in
// once, then kept); empty when the sign-in failed.
QByteArray SessionOf(int port, const QString& user);

// A marshalled login record of demo user BAYI acting for account `carino`,
// with user type `type` (3: a dealer; 1 and 2: staff, who may set prices).
QJsonObject LoginFor(int carino, int type = 3);

// The login record the server answers for `workstation` (BuyukGetir),
// with CARINO replaced by `carino` unless it is 0, as the staff's customer
// selection does.
QJsonObject SignIn(int port, const QString& workstation, int carino = 0);

// The "result" of a successful call; fails the current test (and answers
// null) on any other status.
QJsonValue Result(int port, const QString& method, const QJsonArray& params,
                  const QList<QByteArray>& headers = {});

// The rows of a JSON table as objects keyed by column name.
QList<QJsonObject> TableRows(const QJsonValue& table);
QStringList TableColumns(const QJsonValue& table);

// Fails the current test (QVERIFY-style, returns false) when the binary
// table differs from the JSON one in columns, types or any cell.
bool SameTable(const QJsonValue& json, const Table& binary);

} // namespace nervalo
