// The HTTP front's framing rules on the wire: a refused request gets one
// answer and its connection closes (so an unread body is never taken for a
// request), kept-alive connections carry pipelined calls in order, and a
// stop signal lets a call in flight finish.
#include "TestServer.h"
#include "WireClient.h"
#include "support/Missing.h"
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QtTest>

using namespace nervalo;

namespace {
// This is only the request line and the fixed headers, with no length and no blank line, so each
// test appends its own framing.
const QByteArray kCall =
    "POST /datasnap/TServerMethods1/KayanYaziGetir HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n";

// This wraps the parameters as {"params":[...]} in compact JSON, the body shape remote calls take.
QByteArray Json(const QJsonArray& params) {
    return QJsonDocument(QJsonObject{{QStringLiteral("params"), params}}).toJson(QJsonDocument::Compact);
}

// A complete request that must never be answered when it arrives as the
// body of a refused one.
QByteArray Smuggled() {
    // The smuggled request is a full remote call with a correct Content-Length, so the server
    // would answer it if it ever parsed it.
    const QByteArray body = Json({});
    return kCall + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Holds every byte read, and whether the server closed the connection before the wait ran out.
struct Exchange {
    QByteArray received;
    bool closedByServer = false;
};

// Sends `bytes` without asking to close, reads until the server closes
// (or `wait` ms pass).
Exchange Talk(int port, const QByteArray& bytes, int wait = 5000) {
    // A failed connect returns an empty exchange: StatusOf then gives 0, and closedByServer stays
    // false.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
    Exchange e;
    if (!socket.waitForConnected(5000))
        return e;
    socket.write(bytes);
    QElapsedTimer timer;
    timer.start();
    // The loop polls in steps of 100 ms. Checking the socket state before each read is what
    // detects the server closing.
    while (timer.elapsed() < wait) {
        if (socket.state() != QAbstractSocket::ConnectedState) {
            e.closedByServer = true;
            break;
        }
        if (socket.waitForReadyRead(100))
            e.received += socket.readAll();
    }
    // This final read picks up bytes that arrived together with the close.
    e.received += socket.readAll();
    return e;
}

int StatusOf(const QByteArray& answer) {
    // "HTTP/1.1 " is 9 bytes, so the three digits after it are the status. Anything else gives 0.
    return answer.startsWith("HTTP/1.1 ") ? answer.mid(9, 3).toInt() : 0;
}
} // namespace

class ServerFrontTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (const QString missing = TestServer::unavailableReason(); !missing.isEmpty())
            NERVALO_SKIP_MISSING(missing);
        QVERIFY(server_.start());
    }

    // Most rows put a whole smuggled request where a body would be, so a second status line in the
    // answer would show it was taken as a request.
    void refusalAnswersOnceAndCloses_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        // The declared length covers the whole smuggled request, so all of it counts as body.
        const QByteArray length = "Content-Length: " + QByteArray::number(Smuggled().size()) + "\r\n";
        QTest::newRow("compressed body")
            << kCall + "Content-Encoding: gzip\r\n" + length + "\r\n" + Smuggled() << 415;
        QTest::newRow("chunked body")
            << kCall + "Transfer-Encoding: chunked\r\n\r\n" + QByteArray::number(Smuggled().size(), 16) +
                   "\r\n" + Smuggled() + "\r\n0\r\n\r\n"
            << 411;
        QTest::newRow("chunked and a length")
            << kCall + "Transfer-Encoding: chunked\r\n" + length + "\r\n" + Smuggled() << 400;
        QTest::newRow("two lengths that differ")
            << kCall + "Content-Length: 2\r\n" + length + "\r\n" + Smuggled() << 400;
        QTest::newRow("two equal lengths") << kCall + length + length + "\r\n" + Smuggled() << 400;
        QTest::newRow("body over the cap")
            << kCall + "Content-Length: 99999999999\r\n\r\n" + Smuggled() << 413;
        // A first line of 40000 bytes without a line end, and a 9000-byte target, both get 414.
        QTest::newRow("request line without end") << "GET /" + QByteArray(40000, 'a') << 414;
        QTest::newRow("target over the cap")
            << "GET /" + QByteArray(9000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n"
            << 414;
        QByteArray many = "GET /datasnap/ HTTP/1.1\r\n";
        // 101 extra headers must exceed the header count and get 431.
        for (int i = 0; i < 101; ++i)
            many += "X-H" + QByteArray::number(i) + ": v\r\n";
        QTest::newRow("101 headers") << many + "\r\n" << 431;
        QTest::newRow("header block over the cap")
            << "GET /datasnap/ HTTP/1.1\r\nX: " + QByteArray(20000, 'b') + "\r\n\r\n"
            << 431;
        QTest::newRow("garbage") << QByteArray("HELLO THERE\r\n\r\n") + Smuggled() << 400;
    }

    void refusalAnswersOnceAndCloses() {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        const Exchange e = Talk(server_.port(), request);
        QCOMPARE(StatusOf(e.received), status);
        // Exactly one status line must come back, then the server closes. A fresh call afterwards
        // must still get 200.
        QCOMPARE(e.received.count("HTTP/1.1 "), 1);
        QVERIFY2(e.closedByServer, "a refused request must close its connection");
        QVERIFY(e.received.contains("\"EMalformedRequest\""));
        QCOMPARE(Call(server_.port(), "KayanYaziGetir", {}).status, 200); // service goes on
    }

    void keptAliveConnectionAnswersPipelinedCallsInOrder() {
        // The body nests 100 arrays inside params.
        const QByteArray deep = "{\"params\":[" + QByteArray(100, '[') + QByteArray(100, ']') + "]}";
        // Remote calls need a session; the refusals above are decided before it counts.
        const QByteArray call =
            kCall + "Authorization: Bearer " + SessionOf(server_.port(), QStringLiteral("BAYI")) + "\r\n";
        const QByteArray empty = Json({});
        // Three requests are sent in one write: an empty call, the deep call and a GET. Each must
        // be answered in order on the same connection.
        const QByteArray requests = call + "Content-Length: " + QByteArray::number(empty.size()) +
                                    "\r\n\r\n" + empty + call +
                                    "Content-Length: " + QByteArray::number(deep.size()) + "\r\n\r\n" + deep +
                                    "GET /datasnap/ HTTP/1.1\r\nHost: x\r\n\r\n";
        // The connection stays open, so Talk returns only when its 1500 ms wait ends.
        const Exchange e = Talk(server_.port(), requests, 1500);
        QVERIFY2(!e.closedByServer, "a kept-alive connection stays open between calls");
        QList<int> statuses;
        // Each occurrence of a status line is taken as one reply, in the order they arrive.
        for (qsizetype at = e.received.indexOf("HTTP/1.1 "); at >= 0;
             at = e.received.indexOf("HTTP/1.1 ", at + 1))
            statuses << StatusOf(e.received.mid(at));
        // The deep body is refused by its shape before parsing, and the
        // connection carries on.
        QCOMPARE(statuses, (QList<int>{200, 400, 200}));
        QVERIFY(e.received.contains("nested too deeply"));
        QVERIFY(e.received.contains("\"server\":\"nervalo-server\""));
    }

    void stopLetsTheCallInFlightFinish() {
        // A second server is started whose SiparisKaydet is delayed by 1500 ms, so a call is still
        // running when stop comes.
        TestServer slow;
        QVERIFY(slow.start({QStringLiteral("--test-delay-ms-in"), QStringLiteral("SiparisKaydet=1500")}));
        const QByteArray body = Json({LoginFor(1), 1, 1, 1, "", 1, 1});
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(slow.port()));
        QVERIFY(socket.waitForConnected(5000));
        socket.write(HttpRequest("POST", "/datasnap/TServerMethods1/SiparisKaydet",
                                 {"Content-Type: application/json",
                                  "Authorization: Bearer " + SessionOf(slow.port(), QStringLiteral("BAYI"))},
                                 body));
        QVERIFY(socket.waitForBytesWritten(5000));
        // This waits for the line on standard error that shows the call has started before
        // stopping the server. stop() must then exit with 0, and the client must still receive a
        // 200.
        QVERIFY(slow.waitForErrorOutput("SiparisKaydet holds its transaction")); // the call is running
        QCOMPARE(slow.stop(), 0);
        QByteArray answer;
        while (socket.waitForReadyRead(2000))
            answer += socket.readAll();
        answer += socket.readAll();
        QCOMPARE(StatusOf(answer), 200);
    }

private:
    TestServer server_;
};

QTEST_MAIN(ServerFrontTest)
#include "tst_ServerFront.moc"
