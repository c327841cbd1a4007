// The real transport against a server that misbehaves: every fault becomes a
// RemoteError with a class, never a crash or a hang.
#include "FaultServer.h"
#include "remote/RemoteError.h"
#include "remote/ResultLoading.h"
#include "remote/TServerMethods1Client.h"
#include <QTest>

using namespace nervalo;
using namespace nervalo::testing;
using Mode = FaultServer::Mode;

namespace {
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
    void faultsBecomeErrors_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("errorClass");
        const QByteArray json = "application/json";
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
        QTest::newRow("binary table cut short")
            << int(Mode::Answer) << FaultServer::Http(200, "application/x-nervalo-table", "NVT1\x01")
            << "EProtocolError";
        QTest::newRow("closes mid-answer")
            << int(Mode::AnswerThenClose)
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                          "500\r\n\r\n{\"result\":")
            << "ETransportError";
        QTest::newRow("hangs up without answer")
            << int(Mode::CloseAtOnce) << QByteArray() << "ETransportError";
        QTest::newRow("never answers") << int(Mode::Hang) << QByteArray() << "ETransportError";
    }
    void faultsBecomeErrors() {
        QFETCH(int, mode);
        QFETCH(QByteArray, raw);
        QFETCH(QString, errorClass);
        FaultServer server;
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
        qint64 size = -1;
        QIODevice* stream = proxy.ResimVer5(7, size);
        QCOMPARE(size, announced.toLongLong());
        const auto bytes = ReadStream(stream, size);
        QCOMPARE(bytes.has_value(), used);
        if (used)
            QCOMPARE(*bytes, body);
    }

    void streamWithoutSizeIsAnError() {
        FaultServer server;
        server.on(QStringLiteral("/ResimVer5"),
                  {Mode::Answer, FaultServer::Http(200, "application/octet-stream", "abc")});
        auto connection = ConnectTo(server);
        TServerMethods1Client proxy(*connection);
        qint64 size = 0;
        QVERIFY_THROWS_EXCEPTION(RemoteError, proxy.ResimVer5(7, size));
    }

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

QTEST_GUILESS_MAIN(TestTransportFaults)
#include "test_transport_faults.moc"
