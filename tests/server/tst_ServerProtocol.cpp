// The wire rules of the server: what a bad request gets back, and that the
// server keeps serving after it.
#include "TestServer.h"
#include "WireClient.h"
#include "records/RecordJson.h"
#include <QJsonDocument>
#include <QtTest>

using namespace nervalo;

namespace {
// Port of the shared server, set by initTestCase; QtTest runs initTestCase before any _data
// function, so the request rows that Post builds can already read it.
int g_port = 0; // the server of this run, once started

// A remote call as the signed-in manager, so what is refused is the request
// itself, never the missing session.
QByteArray Post(const QByteArray& method, const QByteArray& body, const QList<QByteArray>& headers = {},
                bool withLength = true) {
    // Extra headers are appended after the JSON Content-Type and the bearer line. SessionOf is
    // called each time a row is built, so each row carries a session fetched for it. Passing
    // withLength false drops Content-Length, which the "missing Content-Length" row relies on to
    // get 411.
    return HttpRequest(
        "POST", "/datasnap/TServerMethods1/" + method,
        QList<QByteArray>{"Content-Type: application/json",
                          "Authorization: Bearer " + SessionOf(g_port, QStringLiteral("MUDUR"))} +
            headers,
        body, withLength);
}

// Wraps the arguments the way the server expects them, e.g. Body({1}) gives {"params":[1]}.
QByteArray Body(const QJsonArray& params) {
    return QJsonDocument(QJsonObject{{QStringLiteral("params"), params}}).toJson(QJsonDocument::Compact);
}

// QJsonObject::value returns a copy, so the nested "fields" object has to be taken out, changed
// and inserted back, or the login would keep the field.
QJsonObject LoginWithout(const char* field) {
    QJsonObject login = LoginFor(1);
    QJsonObject fields = login.value(QStringLiteral("fields")).toObject();
    fields.remove(QLatin1String(field));
    login.insert(QStringLiteral("fields"), fields);
    return login;
}

// Adds or overwrites one field, e.g. LoginWith("FCARINO", "1") turns that field into a text so the
// server's type check on record fields is what refuses it.
QJsonObject LoginWith(const char* field, const QJsonValue& value) {
    QJsonObject login = LoginFor(1);
    QJsonObject fields = login.value(QStringLiteral("fields")).toObject();
    fields.insert(QLatin1String(field), value);
    login.insert(QStringLiteral("fields"), fields);
    return login;
}
} // namespace

class ServerProtocolTest final : public QObject {
    Q_OBJECT

private slots:
    // If the server fails to start, QVERIFY stops the whole test case here, before any row is
    // built against a port of 0.
    void initTestCase() {
        QVERIFY(server_.start());
        g_port = server_.port();
    }

    void helloNamesServerAndMethodCount() {
        // A GET without a body or Content-Length, so this route is served without the length rule
        // that POST rows are held to.
        const WireReply reply = Send(server_.port(), HttpRequest("GET", "/datasnap/", {}, {}, false));
        QCOMPARE(reply.status, 200);
        // Compared as a whole object: a new server name, another method count or any extra key
        // fails the test.
        QCOMPARE(reply.json(), (QJsonObject{{"server", "nervalo-server"}, {"methods", 49}}));
    }

    // Each row is a complete raw request, the status expected, the error class and a piece of text
    // the error message must contain.
    void badRequestIsRefusedAndServerGoesOn_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("errorClass");
        QTest::addColumn<QString>("messagePart");

        const QString malformed = QStringLiteral("EMalformedRequest");
        const QString invalid = QStringLiteral("EInvalidParams");
        // The body stops after "[1", so it cannot be parsed at all.
        QTest::newRow("not JSON") << Post("SepetVer2", R"({"params":[1)") << 400 << malformed << "not JSON";
        QTest::newRow("not an object") << Post("SepetVer2", "[1]") << 400 << malformed << "object";
        QTest::newRow("no params") << Post("SepetVer2", R"({"param":[1]})") << 400 << malformed << "params";
        QTest::newRow("params not an array")
            << Post("SepetVer2", R"({"params":1})") << 400 << malformed << "params";
        // The message must state both the count the method takes and the count received.
        QTest::newRow("too few") << Post("SepetVer2", Body({})) << 400 << invalid
                                 << "takes 1 parameters, got 0";
        QTest::newRow("too many") << Post("SepetVer2", Body({1, 2})) << 400 << invalid << "got 2";
        QTest::newRow("text for Integer")
            << Post("SepetVer2", Body({"1"})) << 400 << invalid << "parameter 1 (carino) must be an Integer";
        QTest::newRow("fraction for Integer")
            << Post("SepetVer2", Body({1.5})) << 400 << invalid << "(carino)";
        // 2147483648 is one above the largest 32-bit int and -2147483649 one below the smallest,
        // so both rows probe just past the Integer range.
        QTest::newRow("Integer above range")
            << Post("SepetVer2", Body({2147483648.0})) << 400 << invalid << "(carino)";
        QTest::newRow("Integer below range")
            << Post("SepetVer2", Body({-2147483649.0})) << 400 << invalid << "(carino)";
        QTest::newRow("number for text")
            << Post("BuyukGetir", Body({5})) << 400 << invalid << "parameter 1 (idsi) must be a text";
        QTest::newRow("text too long")
            << Post("BuyukGetir", Body({QString(4001, u'A')})) << 400 << invalid << "(idsi) is longer";
        // The message must name parameter 2: the login record in position 1 passes, and "7" is the
        // first argument to be refused.
        QTest::newRow("text for Integer in the middle")
            << Post("SepetSatirSil", Body({LoginFor(1), "7", "x"})) << 400 << invalid
            << "parameter 2 (satirno)";
        QTest::newRow("null record") << Post("SepetHepsiniSil", Body({QJsonValue::Null})) << 400 << invalid
                                     << "(bilgi) must be a login record";
        QTest::newRow("record of the wrong class")
            << Post("SepetHepsiniSil", Body({Marshal(TTusSonuclari())})) << 400 << invalid << "TSonucBilgisi";
        QTest::newRow("record missing a field")
            << Post("SepetHepsiniSil", Body({LoginWithout("FSIFRE")})) << 400 << invalid << "FSIFRE";
        QTest::newRow("record field of the wrong type")
            << Post("SepetHepsiniSil", Body({LoginWith("FCARINO", "1")})) << 400 << invalid << "FCARINO";
        QTest::newRow("record text too long")
            << Post("SepetHepsiniSil", Body({LoginWith("FCariAdi", QString(401, u'A'))})) << 400 << invalid
            << "FCariAdi";
        // Built by hand rather than through Post so that the Content-Type is text/plain; the
        // bearer session is still valid, so only the content type can cause the 415.
        QTest::newRow("not sent as JSON")
            << HttpRequest("POST", "/datasnap/TServerMethods1/SepetVer2",
                           {"Content-Type: text/plain",
                            "Authorization: Bearer " + SessionOf(g_port, QStringLiteral("MUDUR"))},
                           Body({1}))
            << 415 << "EMalformedRequest"
            << "application/json";
        QTest::newRow("unknown method") << Post("NoSuchMethod", Body({})) << 404 << "EMethodNotFound"
                                        << "NoSuchMethod";
        QTest::newRow("method in the wrong letter case")
            << Post("sepetver2", Body({1})) << 404 << "EMethodNotFound"
            << "sepetver2";
        QTest::newRow("unknown path")
            << HttpRequest("GET", "/elsewhere", {}, {}, false) << 404 << "EMethodNotFound"
            << "/elsewhere";
        QTest::newRow("missing Content-Length")
            << Post("SepetVer2", Body({1}), {}, false) << 411 << malformed << "Content-Length";
        QTest::newRow("gzip Content-Encoding")
            << Post("SepetVer2", Body({1}), {"Content-Encoding: gzip"}) << 415 << malformed << "gzip";
        // Only the header claims 9000000 bytes and no body is sent, so the 413 has to come from
        // the declared length alone.
        QTest::newRow("body too large") << HttpRequest("POST", "/datasnap/TServerMethods1/SepetVer2",
                                                       {"Content-Length: 9000000"}, {}, false)
                                        << 413 << malformed << "larger than";
        QTest::newRow("malformed Idempotency-Key")
            << Post("SepetSecimGuncelle", Body({1, 1}), {"Idempotency-Key: two words"}) << 400 << malformed
            << "Idempotency-Key";
    }

    // For every row, after the bad request gets its answer, a valid SepetVer2 call for cart 1 on
    // the same server must still return 200 with an object. This shows that no refusal stops the
    // server or leaves it unable to serve.
    void badRequestIsRefusedAndServerGoesOn() {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        QFETCH(QString, errorClass);
        QFETCH(QString, messagePart);

        const WireReply reply = Send(server_.port(), request);
        QCOMPARE(reply.status, status);
        // Errors are JSON too, whatever the request was.
        QCOMPARE(reply.headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(reply.errorClass(), errorClass);
        const QString message = reply.json().value("error").toObject().value("message").toString();
        // QVERIFY2 prints the message received, so a failure shows the text that did not match.
        QVERIFY2(message.contains(messagePart), qPrintable(message));

        const WireReply good = Call(server_.port(), QStringLiteral("SepetVer2"), {1});
        QCOMPARE(good.status, 200);
        QVERIFY(good.result().isObject());
    }

    void replyIsCompressedOnlyWhenAsked_data() {
        QTest::addColumn<QList<QByteArray>>("headers");
        QTest::addColumn<QByteArray>("encoding");
        QTest::newRow("no Accept-Encoding") << QList<QByteArray>{} << QByteArray();
        QTest::newRow("gzip accepted") << QList<QByteArray>{"Accept-Encoding: gzip"} << QByteArray("gzip");
    }

    // The "no Accept-Encoding" row expects an empty value, i.e. no content-encoding header at all
    // on the reply.
    void replyIsCompressedOnlyWhenAsked() {
        QFETCH(QList<QByteArray>, headers);
        QFETCH(QByteArray, encoding);
        const WireReply reply = Call(server_.port(), QStringLiteral("SepetVer2"), {1}, headers);
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.headers.value("content-encoding"), encoding);
    }

private:
    // One server for every test of this class, so the rows above share its state.
    TestServer server_;
};

QTEST_GUILESS_MAIN(ServerProtocolTest)
#include "tst_ServerProtocol.moc"
