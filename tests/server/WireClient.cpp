/*
 * Test client for the HTTP server. It builds raw HTTP/1.1 requests, sends each over a fresh TCP
 * socket and parses the status, headers and body into a WireReply. Call adds authorization: it
 * signs in demo users with Basic auth once per port and user and caches the session token that
 * comes back. Further helpers read login records and JSON tables so they can be compared with
 * binary ones. The token cache is shared by every call in the process, so a stale token is dropped
 * and fetched again when the server answers 401.
 */
#include "WireClient.h"
#include "codec/Table.h"
#include "records/RecordJson.h"
#include <QJsonDocument>
#include <QTcpSocket>
#include <QtTest>

namespace nervalo {

QJsonObject WireReply::json() const {
    // Parses the body on each call. A body that is not a JSON object gives an empty object, so the
    // accessors below return empty values rather than fail.
    return QJsonDocument::fromJson(body).object();
}

QString WireReply::errorClass() const {
    // Reads error.class from the reply, which is empty when the call succeeded.
    return json().value(QStringLiteral("error")).toObject().value(QStringLiteral("class")).toString();
}

QJsonValue WireReply::result() const {
    return json().value(QStringLiteral("result"));
}

QByteArray HttpRequest(const QByteArray& method, const QByteArray& path, const QList<QByteArray>& headers,
                       const QByteArray& body, bool withLength) {
    // Connection: close makes the server end the connection after replying, which is how Send
    // knows the reply is complete.
    QByteArray r = method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    for (const QByteArray& h : headers)
        r += h + "\r\n";
    // Tests pass withLength false to send a body with no Content-Length header.
    if (withLength)
        r += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return r + "\r\n" + body;
}

WireReply Send(int port, const QByteArray& request) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
    WireReply reply;
    // If there is no connection within 5 seconds, the reply stays default-constructed.
    if (!socket.waitForConnected(5000))
        return reply;
    socket.write(request);
    QByteArray raw;
    // Reads until the server closes or 10 seconds pass with no data. The final readAll picks up
    // bytes that arrived along with the close.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(10000))
        raw += socket.readAll();
    raw += socket.readAll();

    // A blank line separates the headers from the body; without one the reply stays default.
    const int split = raw.indexOf("\r\n\r\n");
    if (split < 0)
        return reply;
    const QList<QByteArray> lines = raw.left(split).split('\n');
    // The status is the second word of the status line, so "HTTP/1.1 401 Unauthorized" gives 401.
    // Splitting on \n leaves a \r at each line end, which trimmed() removes from the headers.
    reply.status = lines.value(0).split(' ').value(1).toInt();
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        // Names are lower-cased so lookups such as content-length don't depend on the server's
        // capitals. Lines without a colon are skipped.
        if (colon > 0)
            reply.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    reply.body = raw.mid(split + 4);
    if (reply.headers.contains("content-length"))
        reply.body.truncate(reply.headers.value("content-length").toInt());
    return reply;
}

namespace {
bool HasAuthorization(const QList<QByteArray>& headers) {
    // The match ignores case, so a caller's header in any capitals counts.
    for (const QByteArray& h : headers)
        if (h.toLower().startsWith("authorization:"))
            return true;
    return false;
}

WireReply Post(int port, const QString& method, const QJsonArray& params, const QList<QByteArray>& headers) {
    // The body is {"params":[...]} in compact form, posted to the method's path.
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("params"), params}}).toJson(QJsonDocument::Compact);
    return Send(port, HttpRequest("POST", "/datasnap/TServerMethods1/" + method.toUtf8(),
                                  QList<QByteArray>{"Content-Type: application/json"} + headers, body));
}

// The demo user a test call speaks for: the one its login record names by
// user type (and, for dealers, by account), else the manager, who reaches
// every account.
QString DemoUserFor(const QJsonArray& params) {
    // Only the first parameter with a non-empty fields object decides; the break after the switch
    // stops the search there.
    for (const QJsonValue& p : params) {
        const QJsonObject fields = p.toObject().value(QStringLiteral("fields")).toObject();
        if (fields.isEmpty())
            continue;
        // User type 1 maps to TEMSILCI. Types 3 and 4 map to a dealer only for accounts 1 and 2,
        // and otherwise fall through to the manager.
        switch (fields.value(QStringLiteral("FMusteriTipi")).toInt()) {
        case 1:
            return QStringLiteral("TEMSILCI");
        case 3:
        case 4:
            if (fields.value(QStringLiteral("FCARINO")).toInt() == 1)
                return QStringLiteral("BAYI");
            if (fields.value(QStringLiteral("FCARINO")).toInt() == 2)
                return QStringLiteral("BAYI4");
            break;
        default:
            break;
        }
        break;
    }
    return QStringLiteral("MUDUR");
}

QHash<QString, QByteArray>& Sessions() {
    // A process-wide cache keyed "port/user", for example "8080/BAYI", so servers on different
    // ports keep separate tokens.
    static QHash<QString, QByteArray> sessions;
    return sessions;
}
} // namespace

QByteArray BasicAuthorization(const QString& user, const QString& password) {
    // Basic credentials are user:password in UTF-8, then Base64.
    return "Authorization: Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
}

QByteArray SessionOf(int port, const QString& user) {
    const QString key = QStringLiteral("%1/%2").arg(port).arg(user);
    // Signs in only the first time for each key. A failed sign-in caches an empty token, which the
    // 401 retry in Call can replace.
    if (!Sessions().contains(key)) {
        // Signs in through BuyukGetir with the workstation DEMO- followed by the user name and the
        // demo password, then keeps the token from the x-session-token header.
        const WireReply reply = Post(port, QStringLiteral("BuyukGetir"), {QStringLiteral("DEMO-") + user},
                                     {BasicAuthorization(user, QStringLiteral("1234"))});
        Sessions().insert(key, reply.headers.value("x-session-token"));
    }
    return Sessions().value(key);
}

WireReply Call(int port, const QString& method, const QJsonArray& params, const QList<QByteArray>& headers) {
    // A caller's own Authorization header is sent as given, with nothing added.
    if (HasAuthorization(headers))
        return Post(port, method, params, headers);
    // The sign-in method itself uses Basic auth for DEMO- workstations, the user being the text
    // after the five-character prefix. Other workstations go out without credentials.
    if (method == QLatin1String("BuyukGetir")) {
        const QString workstation = params.at(0).toString();
        if (!workstation.startsWith(QLatin1String("DEMO-")))
            return Post(port, method, params, headers);
        return Post(port, method, params,
                    QList<QByteArray>{BasicAuthorization(workstation.mid(5), QStringLiteral("1234"))} +
                        headers);
    }
    // Every other method runs as the demo user its login record implies, using a cached bearer
    // token.
    const QString user = DemoUserFor(params);
    WireReply reply = Post(port, method, params,
                           QList<QByteArray>{"Authorization: Bearer " + SessionOf(port, user)} + headers);
    if (reply.status == 401) { // a server started afresh on a port used before
        // Drops the stale token so SessionOf signs in again. The retry happens only once.
        Sessions().remove(QStringLiteral("%1/%2").arg(port).arg(user));
        reply = Post(port, method, params,
                     QList<QByteArray>{"Authorization: Bearer " + SessionOf(port, user)} + headers);
    }
    return reply;
}

WireReply Anonymous(int port, const QString& method, const QJsonArray& params,
                    const QList<QByteArray>& headers) {
    // Adds no credentials at all.
    return Post(port, method, params, headers);
}

QJsonObject SignIn(int port, const QString& workstation, int carino) {
    QJsonObject record = Call(port, QStringLiteral("BuyukGetir"), {workstation}).result().toObject();
    // Zero keeps the account number the server returned; any other value replaces FCARINO in the
    // record's fields.
    if (carino != 0) {
        QJsonObject fields = record.value(QStringLiteral("fields")).toObject();
        fields.insert(QStringLiteral("FCARINO"), carino);
        record.insert(QStringLiteral("fields"), fields);
    }
    return record;
}

QJsonValue Result(int port, const QString& method, const QJsonArray& params,
                  const QList<QByteArray>& headers) {
    const WireReply reply = Call(port, method, params, headers);
    // On failure QVERIFY2 returns from the function it is in. Inside a lambda it leaves only the
    // lambda, so this function can still return a value, which is an undefined QJsonValue on
    // failure.
    [&] {
        QVERIFY2(reply.status == 200,
                 qPrintable(method + QLatin1String(": ") + QString::fromUtf8(reply.body)));
    }();
    return reply.status == 200 ? reply.result() : QJsonValue();
}

QJsonObject LoginFor(int carino, int type) {
    TSonucBilgisi login;
    // A dealer login for workstation DEMO-BAYI, with the account and user type taken from the
    // caller. DemoUserFor reads those two fields back to pick the user.
    login.SetBILGISAYARID(QStringLiteral("DEMO-BAYI"));
    login.SetADI(QStringLiteral("BAYI"));
    login.SetSIFRE(QStringLiteral("1234"));
    login.SetSirano(1);
    login.SetCARINO(carino);
    login.SetMusteriTipi(type);
    login.SetSaticiNo(1);
    login.SetAKTIF(1);
    login.SetVarmi(true);
    return Marshal(login);
}

QStringList TableColumns(const QJsonValue& table) {
    QStringList names;
    // Column names, in order, from the table's columns array.
    for (const QJsonValue& c : table.toObject().value(QStringLiteral("columns")).toArray())
        names << c.toObject().value(QStringLiteral("name")).toString();
    return names;
}

QList<QJsonObject> TableRows(const QJsonValue& table) {
    const QStringList names = TableColumns(table);
    QList<QJsonObject> rows;
    for (const QJsonValue& r : table.toObject().value(QStringLiteral("rows")).toArray()) {
        QJsonObject row;
        const QJsonArray cells = r.toArray();
        // Cells are matched to names by position, so a short row gives Undefined for its missing
        // cells.
        for (int i = 0; i < names.size(); ++i)
            row.insert(names[i], cells.at(i));
        rows << row;
    }
    return rows;
}

bool SameTable(const QJsonValue& json, const Table& binary) {
    const QJsonArray columns = json.toObject().value(QStringLiteral("columns")).toArray();
    const QList<QJsonObject> rows = TableRows(json);
    // Uses the same lambda pattern as Result: a QCOMPARE failure leaves only the lambda, and
    // currentTestFailed reports it afterwards.
    [&] {
        QCOMPARE(binary.columnCount(), columns.size());
        QCOMPARE(binary.rowCount(), rows.size());
        for (int c = 0; c < binary.columnCount(); ++c) {
            const Column& column = binary.column(c);
            const QJsonObject header = columns.at(c).toObject();
            QCOMPARE(column.name(), header.value(QStringLiteral("name")).toString());
            QCOMPARE(QString::fromLatin1(ColumnTypeName(column.type())),
                     header.value(QStringLiteral("type")).toString());
            for (int r = 0; r < binary.rowCount(); ++r) {
                const QJsonValue cell = rows[r].value(column.name());
                // Byte columns compare as text; all other columns compare numberAt against the
                // JSON double.
                if (column.storage() == Storage::Bytes)
                    QCOMPARE(column.textAt(r), cell.toString());
                else
                    QCOMPARE(column.numberAt(r), cell.toDouble());
            }
        }
    }();
    // True unless a comparison above, or any earlier one in the current test, failed.
    return !QTest::currentTestFailed();
}

} // namespace nervalo
