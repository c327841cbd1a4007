// The real transport against a server that misbehaves: every fault becomes a
// RemoteError with a class, never a crash or a hang.
#include "FaultServer.h"
#include "remote/RemoteError.h"
#include "remote/ResultLoading.h"
#include "remote/TServerMethods1Client.h"
#include <QTest>
#include <thread>

using namespace nervalo;
using namespace nervalo::testing;
using Mode = FaultServer::Mode;

namespace {
// ReadTimeout 1000 makes a server that never answers fail quickly, and the json encoding makes the
// JSON bodies below the ones parsed. Open itself sends one request, which the requests() counts
// below include.
std::unique_ptr<RemoteConnection> ConnectTo(const FaultServer& server) {
    auto c = std::make_unique<RemoteConnection>();
    c->SetParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    c->SetParam(QStringLiteral("Port"), QString::number(server.port()));
    c->SetParam(QStringLiteral("ReadTimeout"), QStringLiteral("1000"));
    c->SetParam(QStringLiteral("TableEncoding"), QStringLiteral("json"));
    c->Open();
    return c;
}
} // namespace

class TestTransportFaults final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a mode, the raw bytes served for /SepetVer2 and the expected class. Bad
    // content arriving over a working connection is expected as EProtocolError, while a connection
    // that closes or stays silent is expected as ETransportError.
    void faultsBecomeErrors_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("errorClass");
        const QByteArray json = "application/json";
        // The body ends in the middle of the JSON text.
        QTest::newRow("malformed JSON")
            << int(Mode::Answer) << FaultServer::Http(200, json, "{\"result\":{\"colu") << "EProtocolError";
        QTest::newRow("unknown column type")
            << int(Mode::Answer)
            << FaultServer::Http(200, json,
                                 "{\"result\":{\"columns\":[{\"name\":\"A\",\"type\":\"xml\"}],\"rows\":[]}}")
            << "EProtocolError";
        QTest::newRow("row missing a cell")
            << int(Mode::Answer)
            << FaultServer::Http(
                   200, json,
                   "{\"result\":{\"columns\":[{\"name\":\"A\",\"type\":\"int\"},{\"name\":\"B\",\"type\":"
                   "\"text\"}],\"rows\":[[1]]}}")
            << "EProtocolError";
        QTest::newRow("text where an int belongs")
            << int(Mode::Answer)
            << FaultServer::Http(
                   200, json,
                   "{\"result\":{\"columns\":[{\"name\":\"A\",\"type\":\"int\"}],\"rows\":[[\"x\"]]}}")
            << "EProtocolError";
        // The body carries the binary table content type but only a few bytes.
        QTest::newRow("binary table cut short")
            << int(Mode::Answer) << FaultServer::Http(200, "application/x-nervalo-table", "NVT1\x01")
            << "EProtocolError";
        // Content-Length announces 500 bytes, but only the headers and a few body bytes are sent
        // before the close.
        QTest::newRow("closes mid-answer")
            << int(Mode::AnswerThenClose)
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                          "500\r\n\r\n{\"result\":")
            << "ETransportError";
        QTest::newRow("hangs up without answer")
            << int(Mode::CloseAtOnce) << QByteArray() << "ETransportError";
        // This row fails only because of the 1000 ReadTimeout set in ConnectTo.
        QTest::newRow("never answers") << int(Mode::Hang) << QByteArray() << "ETransportError";
    }
    // A new FaultServer for each row keeps its handlers and counters from leaking into the next
    // row.
    void faultsBecomeErrors() {
        QFETCH(int, mode);
        QFETCH(QByteArray, raw);
        QFETCH(QString, errorClass);
        FaultServer server;
        // The data column holds the mode as an int, which is cast back to Mode here.
        server.on(QStringLiteral("/SepetVer2"), {static_cast<Mode>(mode), raw});
        auto connection = ConnectTo(server);
        TServerMethods1Client proxy(*connection);
        try {
            proxy.SepetVer2(1);
            QFAIL("no error");
        } catch (const RemoteError& e) {
            QCOMPARE(e.errorClass(), errorClass);
        }
    }

    // The answer names a record type other than the one BuyukGetir expects, and the call must
    // throw instead of returning it.
    void recordOfTheWrongClassIsRefused() {
        FaultServer server;
        server.on(
            QStringLiteral("/BuyukGetir"),
            {Mode::Answer,
             FaultServer::Http(
                 200, "application/json",
                 "{\"result\":{\"type\":\"baglantiu.TTusSonuclari\",\"id\":1,\"fields\":{}},\"out\":{}}")});
        auto connection = ConnectTo(server);
        TServerMethods1Client proxy(*connection);
        QVERIFY_THROWS_EXCEPTION(RemoteError, proxy.BuyukGetir(QStringLiteral("X")));
    }

    // The X-Out-boy header announces the stream's size. The stream is used only when the body
    // length equals that size and the size is not zero. For example, 2500 is two full 1024-byte
    // blocks plus 452 bytes.
    void streamUsedOnlyWhenItsSizeMatches_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("announced");
        QTest::addColumn<bool>("used");
        const QByteArray big(2500, 'j'); // more than two 1024-byte blocks
        QTest::newRow("exact, several blocks") << big << QByteArray("2500") << true;
        QTest::newRow("exactly one block") << QByteArray(1024, 'k') << QByteArray("1024") << true;
        QTest::newRow("shorter than announced") << QByteArray(5, 'x') << QByteArray("10") << false;
        QTest::newRow("longer than announced") << QByteArray(5, 'x') << QByteArray("3") << false;
        QTest::newRow("announced zero") << QByteArray() << QByteArray("0") << false;
    }
    void streamUsedOnlyWhenItsSizeMatches() {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, announced);
        QFETCH(bool, used);
        FaultServer server;
        server.on(QStringLiteral("/ResimVer5"),
                  {Mode::Answer, FaultServer::Http(200, "application/octet-stream", body,
                                                   "X-Out-boy: " + announced + "\r\n")});
        auto connection = ConnectTo(server);
        TServerMethods1Client proxy(*connection);
        // size starts at -1 so the comparison below proves that ResimVer5 set it from the header.
        qint64 size = -1;
        QIODevice* stream = proxy.ResimVer5(7, size);
        QCOMPARE(size, announced.toLongLong());
        // ReadStream gives an empty optional when the bytes read do not match size. It also gives
        // an empty optional for the announced zero.
        const auto bytes = ReadStream(stream, size);
        QCOMPARE(bytes.has_value(), used);
        if (used)
            QCOMPARE(*bytes, body);
    }

    // Without an X-Out-boy header, ResimVer5 throws instead of returning a stream.
    void streamWithoutSizeIsAnError() {
        FaultServer server;
        server.on(QStringLiteral("/ResimVer5"),
                  {Mode::Answer, FaultServer::Http(200, "application/octet-stream", "abc")});
        auto connection = ConnectTo(server);
        TServerMethods1Client proxy(*connection);
        qint64 size = 0;
        QVERIFY_THROWS_EXCEPTION(RemoteError, proxy.ResimVer5(7, size));
    }

    // Closing keeps the connection for the next open of the same server: a
    // clone's open-call-close is then the call alone.
    void clonesReuseOneConnection() {
        // The open and close pairs on the original connection and on the clones send no requests
        // of their own.
        FaultServer server;
        server.on(QStringLiteral("/SepetSecimGuncelle"),
                  {Mode::Answer, FaultServer::Http(200, "application/json", "{\"result\":null,\"out\":{}}")});
        auto connection = ConnectTo(server);
        connection->Close();
        connection->Open(); // opened and closed without a call: kept all the same
        connection->Close();
        for (int i = 0; i < 5; ++i) {
            auto clone = connection->Clone();
            clone->Open();
            TServerMethods1Client proxy(*clone);
            proxy.SepetSecimGuncelle(i, 1);
            clone->Close();
        }
        // A single TCP connection carried the first check and every clone's call.
        QCOMPARE(server.accepted(), 1);
        QCOMPARE(server.requests(), 6); // the first open's check and the five calls
    }

    // A kept connection the server closed meanwhile is not trusted: open
    // connects afresh and asks again.
    void openChecksAgainWhenTheKeptConnectionIsGone() {
        // The server answers "/" and then closes, so the connection kept after Close is already
        // dead when Open runs again.
        FaultServer server;
        server.on(QStringLiteral("/"),
                  {Mode::AnswerThenClose, FaultServer::Http(200, "application/json", "{\"server\":\"x\"}")});
        auto connection = ConnectTo(server);
        connection->Close();
        // The hang-up travels after the answer; give it time to arrive.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        connection->Open();
        // A second accepted connection and a second "/" request show that Open connected afresh
        // and checked again.
        QCOMPARE(server.accepted(), 2);
        QCOMPARE(server.requests(), 2);
    }

    // A stopped server is down for open, though a connection to it was kept.
    void aStoppedServerIsDownDespiteAKeptConnection() {
        // The server is held in a unique_ptr so that reset can stop it while the connection still
        // exists.
        auto server = std::make_unique<FaultServer>();
        auto connection = ConnectTo(*server);
        connection->Close();
        server.reset();
        // Open must throw and leave Connected false instead of relying on the kept connection.
        QVERIFY_THROWS_EXCEPTION(RemoteError, connection->Open());
        QVERIFY(!connection->Connected());
    }

    // The server drops a call on a kept connection before answering: it is
    // sent once more on a new connection, and only once.
    void aDroppedCallIsSentOnceMore() {
        // Every /SepetSecimGuncelle request is closed unanswered, so the one resend fails as well
        // and the error reaches the caller.
        FaultServer server;
        server.on(QStringLiteral("/SepetSecimGuncelle"), {Mode::CloseAtOnce, {}});
        auto connection = ConnectTo(server);
        TServerMethods1Client proxy(*connection);
        QVERIFY_THROWS_EXCEPTION(RemoteError, proxy.SepetSecimGuncelle(1, 1));
        QCOMPARE(server.requests(), 3); // the open's check, the call, its one resend
        // The second accepted connection is the new one that carried the resend.
        QCOMPARE(server.accepted(), 2);
    }

    // A 404 on "/" makes Open refuse the server. The connection is built by hand because ConnectTo
    // would already call Open.
    void openRefusesWhatIsNoApplicationServer() {
        FaultServer server;
        server.on(QStringLiteral("/"), {Mode::Answer, FaultServer::Http(404, "text/html", "nope")});
        RemoteConnection c;
        c.SetParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        c.SetParam(QStringLiteral("Port"), QString::number(server.port()));
        QVERIFY_THROWS_EXCEPTION(RemoteError, c.Open());
        QVERIFY(!c.Connected());
    }
};

// This generates a main with a QCoreApplication; the .moc include belongs to the Q_OBJECT class
// above.
QTEST_GUILESS_MAIN(TestTransportFaults)
#include "test_transport_faults.moc"
