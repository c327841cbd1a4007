// The client's command line and the server address it picks.
#include "app/CommandLine.h"
#include <QTest>

using namespace nervalo;

class TestCommandLine final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("env");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("printId");
        QTest::addColumn<bool>("error");
        QTest::newRow("built in") << QStringList{} << ""
                                  << "127.0.0.1" << 9090 << false << false;
        QTest::newRow("--server") << QStringList{"--server", "b2b.example.com:9191"} << ""
                                  << "b2b.example.com" << 9191 << false << false;
        QTest::newRow("--server=") << QStringList{"--server=10.0.0.5:80"} << ""
                                   << "10.0.0.5" << 80 << false << false;
        QTest::newRow("environment") << QStringList{} << "srv:7000"
                                     << "srv" << 7000 << false << false;
        QTest::newRow("option beats environment") << QStringList{"--server", "a:1"} << "b:2"
                                                  << "a" << 1 << false << false;
        QTest::newRow("IPv6") << QStringList{"--server", "[::1]:9090"} << ""
                              << "::1" << 9090 << false << false;
        QTest::newRow("workstation id") << QStringList{"--workstation-id"} << ""
                                        << "127.0.0.1" << 9090 << true << false;
        QTest::newRow("no port") << QStringList{"--server", "host"} << ""
                                 << "" << 0 << false << true;
        QTest::newRow("port out of range") << QStringList{"--server", "host:70000"} << ""
                                           << "" << 0 << false << true;
        QTest::newRow("bad environment") << QStringList{} << "host:x"
                                         << "" << 0 << false << true;
        QTest::newRow("unknown option") << QStringList{"--bogus"} << ""
                                        << "" << 0 << false << true;
        QTest::newRow("stray argument") << QStringList{"extra"} << ""
                                        << "" << 0 << false << true;
    }
    void parse() {
        QFETCH(QStringList, args);
        QFETCH(QString, env);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(bool, printId);
        QFETCH(bool, error);
        const CommandLine c = ParseCommandLine(QStringList{"nervalo"} + args, env);
        QCOMPARE(!c.error.isEmpty(), error);
        if (error)
            return;
        QCOMPARE(c.deployment.host, host);
        QCOMPARE(c.deployment.port, port);
        QCOMPARE(c.printWorkstationId, printId);
    }

    void helpNamesTheProgram() {
        const CommandLine c =
            ParseCommandLine({QStringLiteral("/opt/x/nervalo"), QStringLiteral("--help")}, {});
        QVERIFY(c.help);
        QVERIFY2(c.helpText.startsWith(QStringLiteral("Usage: nervalo [options]\n")), qPrintable(c.helpText));
        QVERIFY(c.helpText.contains(QStringLiteral("--workstation-id")));
    }

    void webAddresses() {
        const Deployment d{QStringLiteral("b2b.example.com"), 9191};
        QCOMPARE(d.VendorSite(), QStringLiteral("http://b2b.example.com:9191/"));
        QCOMPARE(d.DownloadAddress(),
                 QStringLiteral("http://b2b.example.com:9191/exe/TelvarTicaretSetup.exe"));
        QCOMPARE(Deployment{QStringLiteral("::1")}.WebAddress(), QStringLiteral("http://[::1]:9090/"));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
