// The connection check: 11 attempts, each failure shown, the final box only
// when asked to report — all through the seams, without real waiting.
#include "FaultServer.h"
#include "RecordingMessages.h"
#include "common/BaglantiAc.h"
#include <QTcpServer>
#include <QTest>

using namespace nervalo;
using namespace nervalo::testing;

namespace {
// Borrows a free loopback port, so the attempts go to a real address where, once s is gone,
// nothing listens.
int ClosedPort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort(); // closed again when `s` goes
}
} // namespace

class TestBaglantiAc final : public QObject {
    Q_OBJECT
    QList<int> delays_;
private Q_SLOTS:
    void init() {
        delays_.clear();
        // Delays are recorded instead of slept, so eleven 500 ms waits cost nothing; cleanup
        // removes the hook.
        SetRetryDelay([this](int ms) { delays_ << ms; });
    }
    void cleanup() { SetRetryDelay(nullptr); }

    void serverDown_data() {
        QTest::addColumn<int>("report");
        QTest::addColumn<int>("boxes");
        QTest::newRow("report 1") << 1 << 1;
        QTest::newRow("report 0") << 0 << 0;
    }
    void serverDown() {
        QFETCH(int, report);
        QFETCH(int, boxes);
        RecordingMessages messages;
        RemoteConnection c;
        c.SetParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        c.SetParam(QStringLiteral("Port"), QString::number(ClosedPort()));
        QVERIFY(!BaglantiAc(c, report));
        QVERIFY(!c.Connected());
        // One plain message per failed attempt, eleven in all, the first naming the host.
        QCOMPARE(messages.plain.size(), 11);
        QVERIFY2(messages.plain.first().contains(QStringLiteral("127.0.0.1")),
                 qPrintable(messages.plain.first()));
        // A delay follows every attempt, the last included.
        QCOMPARE(delays_, QList<int>(11, 500));
        // report alone decides whether the final error box appears: one box for 1, none for 0.
        QCOMPARE(messages.boxes.size(), boxes);
        if (boxes) {
            QCOMPARE(messages.boxes.first(),
                     QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));
            QCOMPARE(messages.types.first(), DialogType::Error);
            QCOMPARE(messages.lastButtons, DialogButtons{DialogButton::OK});
            QCOMPARE(messages.lastPreselected, DialogButton::OK);
        }
    }

    void serverUpOpensAtOnce() {
        RecordingMessages messages;
        // FaultServer answers "/" with a JSON body by default, which is enough for the connection
        // to open on the first attempt.
        FaultServer server;
        RemoteConnection c;
        c.SetParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        c.SetParam(QStringLiteral("Port"), QString::number(server.port()));
        QVERIFY(BaglantiAc(c, 1));
        QVERIFY(c.Connected());
        QVERIFY(messages.plain.isEmpty());
        QVERIFY(delays_.isEmpty());
        // Called again on an open connection it closes and opens afresh.
        QVERIFY(BaglantiAc(c, 1));
        QVERIFY(c.Connected());
    }

    void noHostIsAFailureToo() {
        RecordingMessages messages;
        RemoteConnection c;
        // Without a HostName every attempt fails before connecting, yet all eleven are still made
        // and shown.
        QVERIFY(!BaglantiAc(c, 0));
        QCOMPARE(messages.plain.size(), 11);
        QCOMPARE(messages.plain.first(), QStringLiteral("no application server host is set"));
    }
};

QTEST_GUILESS_MAIN(TestBaglantiAc)
#include "test_baglanti_ac.moc"
