// The client's command line and the server address it picks.
#include "app/CommandLine.h"
#include <QDir>
#include <QTest>

using namespace nervalo;

class TestCommandLine final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data() {
        // env stands for the server address taken from the environment. For error rows only the
        // error column is checked.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("env");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("printId");
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("https");
        QTest::newRow("built in") << QStringList{} << ""
                                  << "127.0.0.1" << 9090 << false << false << false;
        QTest::newRow("--server") << QStringList{"--server", "b2b.example.com:9191"} << ""
                                  << "b2b.example.com" << 9191 << false << false << false;
        QTest::newRow("--server=") << QStringList{"--server=10.0.0.5:80"} << ""
                                   << "10.0.0.5" << 80 << false << false << false;
        QTest::newRow("environment") << QStringList{} << "srv:7000"
                                     << "srv" << 7000 << false << false << false;
        // When both are given, the --server option wins over the environment.
        QTest::newRow("option beats environment") << QStringList{"--server", "a:1"} << "b:2"
                                                  << "a" << 1 << false << false << false;
        // Square brackets are stripped from an IPv6 host.
        QTest::newRow("IPv6") << QStringList{"--server", "[::1]:9090"} << ""
                              << "::1" << 9090 << false << false << false;
        QTest::newRow("workstation id") << QStringList{"--workstation-id"} << ""
                                        << "127.0.0.1" << 9090 << true << false << false;
        // A port is required and must be in range: "host" alone and port 70000 are both errors.
        QTest::newRow("no port") << QStringList{"--server", "host"} << ""
                                 << "" << 0 << false << true << false;
        QTest::newRow("port out of range") << QStringList{"--server", "host:70000"} << ""
                                           << "" << 0 << false << true << false;
        QTest::newRow("bad environment") << QStringList{} << "host:x"
                                         << "" << 0 << false << true << false;
        QTest::newRow("unknown option") << QStringList{"--bogus"} << ""
                                        << "" << 0 << false << true << false;
        QTest::newRow("https") << QStringList{"--server", "https://b2b.example.com:443/"} << ""
                               << "b2b.example.com" << 443 << false << false << true;
        QTest::newRow("http scheme") << QStringList{} << "HTTP://srv:7000"
                                     << "srv" << 7000 << false << false << false;
        QTest::newRow("https IPv6") << QStringList{"--server", "https://[::1]:8443"} << ""
                                    << "::1" << 8443 << false << false << true;
        QTest::newRow("other scheme") << QStringList{"--server", "ftp://srv:21"} << ""
                                      << "" << 0 << false << true << false;
        // Anything after the port other than a lone slash is rejected, and so is a user part
        // before the host.
        QTest::newRow("path after port") << QStringList{"--server", "https://srv:443/x"} << ""
                                         << "" << 0 << false << true << false;
        QTest::newRow("user in host") << QStringList{"--server", "https://u@srv:443"} << ""
                                      << "" << 0 << false << true << false;
        // --ca is refused on a plain http server even when the file exists. The test binary's own
        // path serves as a file known to exist.
        QTest::newRow("--ca on http")
            << QStringList{"--server", "srv:80", "--ca", QCoreApplication::applicationFilePath()} << ""
            << "" << 0 << false << true << false;
        QTest::newRow("--ca unreadable")
            << QStringList{"--server", "https://srv:443", "--ca", "/nonexistent/ca.pem"} << ""
            << "" << 0 << false << true << false;
        // Positional arguments are not accepted.
        QTest::newRow("stray argument") << QStringList{"extra"} << ""
                                        << "" << 0 << false << true << false;
    }
    void parse() {
        QFETCH(QStringList, args);
        QFETCH(QString, env);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(bool, printId);
        QFETCH(bool, error);
        QFETCH(bool, https);
        // The program name is put in front as argv[0], as a real command line has it.
        const CommandLine c = ParseCommandLine(QStringList{"nervalo"} + args, env);
        QCOMPARE(!c.error.isEmpty(), error);
        if (error)
            return;
        QCOMPARE(c.deployment.host, host);
        QCOMPARE(c.deployment.port, port);
        QCOMPARE(c.printWorkstationId, printId);
        QCOMPARE(c.deployment.https, https);
    }

    // The authority file is kept as an absolute path: the program may change
    // its working folder later.
    void caFile() {
        const QString self = QCoreApplication::applicationFilePath();
        // The test passes a path relative to the current folder and expects the parsed caFile to
        // be the absolute path of the same file.
        const QString relative = QDir::current().relativeFilePath(self);
        const CommandLine c =
            ParseCommandLine({QStringLiteral("nervalo"), QStringLiteral("--server=https://srv:443"),
                              QStringLiteral("--ca"), relative},
                             {});
        QVERIFY2(c.error.isEmpty(), qPrintable(c.error));
        QCOMPARE(c.deployment.caFile, self);
    }

    void helpNamesTheProgram() {
        const CommandLine c =
            ParseCommandLine({QStringLiteral("/opt/x/nervalo"), QStringLiteral("--help")}, {});
        QVERIFY(c.help);
        QVERIFY2(c.helpText.startsWith(QStringLiteral("Usage: nervalo [options]\n")), qPrintable(c.helpText));
        QVERIFY(c.helpText.contains(QStringLiteral("--workstation-id")));
    }

    void webAddresses() {
        // A host with a port gives http addresses built from both. Deployment{"::1"} falls back to
        // port 9090, and its IPv6 host is bracketed in the address.
        const Deployment d{QStringLiteral("b2b.example.com"), 9191};
        QCOMPARE(d.VendorSite(), QStringLiteral("http://b2b.example.com:9191/"));
        QCOMPARE(d.DownloadAddress(),
                 QStringLiteral("http://b2b.example.com:9191/exe/TelvarTicaretSetup.exe"));
        QCOMPARE(Deployment{QStringLiteral("::1")}.WebAddress(), QStringLiteral("http://[::1]:9090/"));
        // Pictures, the installer and the request form follow the server's scheme.
        QCOMPARE((Deployment{QStringLiteral("srv"), 443, true}.DownloadAddress()),
                 QStringLiteral("https://srv:443/exe/TelvarTicaretSetup.exe"));
    }
};

// Generates main() with a core application only, since these tests create no widgets.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
