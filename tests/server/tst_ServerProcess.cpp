// The server as a program: command line, start options, request log, and
// ending on SIGTERM.
#include "TestServer.h"
#include "WireClient.h"
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QtTest>

using namespace nervalo;

namespace {
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run RunServer(const QStringList& args) {
    QProcess p;
    p.start(qEnvironmentVariable("NERVALO_SERVER_BINARY"), args);
    Run run;
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    return run;
}
} // namespace

class ServerProcessTest final : public QObject {
    Q_OBJECT

private slots:
    void listMethodsPrintsTheCatalogue() {
        const Run run = RunServer({"--list-methods"});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 49);
        for (const char* expected : {"SepetVer2(carino: Integer) -> data packet",
                                     "ResimVer5(stokno: Integer, out boy: Int64) -> stream",
                                     "StokAraGetir(kod: text, bilgi: login record) -> data packet",
                                     "TeslimVer() -> reader", "BuyukGetir(idsi: text) -> TSonucBilgisi",
                                     "SepetSecimGuncelle(sirano: Integer, secim: Integer) -> none"})
            QVERIFY2(lines.contains(QLatin1String(expected)), expected);
    }

    void badCommandLineExitsWithMessage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("messagePart");
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "bogus";
        QTest::newRow("port out of range") << QStringList{"--port", "70000"} << "--port";
        QTest::newRow("port not a number") << QStringList{"--port", "x"} << "--port";
        QTest::newRow("demo size zero") << QStringList{"--demo-size", "0"} << "--demo-size";
        QTest::newRow("stray argument") << QStringList{"extra"} << "extra";
    }

    void badCommandLineExitsWithMessage() {
        QFETCH(QStringList, args);
        QFETCH(QString, messagePart);
        const Run run = RunServer(args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(QString::fromUtf8(run.err).contains(messagePart), run.err.constData());
    }

    void helpListsTheOptions() {
        const Run run = RunServer({"--help"});
        QCOMPARE(run.exitCode, 0);
        for (const char* option : {"--port", "--database", "--demo-size", "--log-requests", "--list-methods"})
            QVERIFY2(run.out.contains(option), option);
        // No word is cut across lines, the longest one included.
        QVERIFY2(run.out.contains("postgresql://USER[:PASSWORD]@HOST[:PORT]/DATABASE[?schema=NAME]"),
                 run.out.constData());
        QVERIFY2(run.out.startsWith("Usage: nervalo-server"), run.out.constData());
    }

    // Started without a session runtime folder (ssh, a service), the server
    // makes a private one instead of warning about it.
    void runtimeFolderWithoutSession() {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
        p.start(qEnvironmentVariable("NERVALO_SERVER_BINARY"), {QStringLiteral("--list-methods")});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
        const QByteArray err = p.readAllStandardError();
        QVERIFY2(!err.contains("XDG_RUNTIME_DIR"), err.constData());
    }

    void unreadableDatabaseIsReported() {
        const Run run = RunServer({"--port", "0", "--database", "/nonexistent-folder/x/t.db"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("database"), run.err.constData());
    }

    void demoWorkstationAndClientVersion() {
        TestServer server;
        QVERIFY(server.start({"--demo-workstation", "WS-TEST-7", "--client-version", "3"}));
        const QJsonObject f =
            Call(server.port(), "BuyukGetir", {"WS-TEST-7"}, {BasicAuthorization("BAYI", "1234")})
                .result()
                .toObject()
                .value("fields")
                .toObject();
        QCOMPARE(f.value("FVarmi").toBool(), true);
        QCOMPARE(f.value("FADI").toString(), QStringLiteral("BAYI"));
        QCOMPARE(f.value("FVersion").toInt(), 3);
    }

    void restartKeepsDataAndDemoIsNotRepeated() {
        TestServer server;
        QVERIFY(server.start());
        QCOMPARE(Call(server.port(), "SepetHepsiniSil", {LoginFor(1)}).status, 200);
        const QString database = server.databasePath();
        QCOMPARE(server.stop(), 0);

        // Same file, --demo again: the emptied cart stays empty.
        QProcess p;
        p.start(qEnvironmentVariable("NERVALO_SERVER_BINARY"),
                {"--port", "0", "--database", database, "--demo"});
        QVERIFY(p.waitForReadyRead(20000));
        const QByteArray line = p.readAllStandardOutput();
        const int port = line.mid(line.lastIndexOf(':') + 1).chopped(2).toInt();
        QVERIFY2(port > 0, line.constData());
        const QJsonValue cart = Call(port, "SepetVer2", {1}).result();
        p.terminate();
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(TableColumns(cart).isEmpty(), false);
        QCOMPARE(TableRows(cart).size(), 0);
    }

    // An operator onboards a dealer without SQL: a user for an account, then
    // the dealer's workstation, which the server then signs in.
    void operatorOnboardsADealer() {
        TestServer server;
        QVERIFY(server.start());
        QCOMPARE(server.stop(), 0);
        const QString db = server.database();
        const auto run = [&](const QStringList& args) {
            return RunServer(QStringList{"--database", db} + args);
        };

        Run added = run(
            {"--add-user", "YENIBAYI", "--password", "5678", "--user-type", "4", "--account", "120.01.004"});
        QCOMPARE(added.exitCode, 0);
        QVERIFY2(added.out.contains("YENIBAYI"), added.out.constData());
        QCOMPARE(run({"--bind-workstation", "WS-YENI", "--user", "YENIBAYI"}).exitCode, 0);
        const QByteArray users = run({"--list-users"}).out;
        QVERIFY2(users.startsWith("NO\tNAME\tTYPE\tSTATE\tACCOUNT\tWORKSTATION\n"), users.constData());
        QVERIFY2(users.contains("YENIBAYI") && users.contains("WS-YENI") && users.contains("120.01.004"),
                 users.constData());

        const struct {
            QStringList args;
            const char* reason;
        } refused[] = {
            {{"--add-user", "YENIBAYI", "--password", "x", "--account", "120.01.004"}, "already"},
            {{"--add-user", "HESAPSIZ", "--password", "x", "--user-type", "3"}, "--account"},
            {{"--add-user", "YOK", "--password", "x", "--account", "999.99.999"}, "999.99.999"},
            {{"--bind-workstation", "WS-X", "--user", "NOBODY"}, "NOBODY"},
        };
        for (const auto& r : refused) {
            const Run result = run(r.args);
            QCOMPARE(result.exitCode, 1);
            QVERIFY2(result.err.contains(r.reason), result.err.constData());
        }

        QVERIFY(server.start());
        const auto signIn = [&](const char* password) {
            return Call(server.port(), "BuyukGetir", {"WS-YENI"}, {BasicAuthorization("YENIBAYI", password)})
                .result()["fields"]
                .toObject();
        };
        const QJsonObject f = signIn("5678");
        QCOMPARE(f.value("FADI").toString(), QStringLiteral("YENIBAYI"));
        QCOMPARE(f.value("FSIFRE").toString(), QStringLiteral("5678"));
        QCOMPARE(f.value("FMusteriTipi").toInt(), 4);
        QCOMPARE(f.value("FCARINO").toInt(), 4);

        // A new password replaces the old one at once.
        QCOMPARE(run({"--set-password", "YENIBAYI", "--password", "8765"}).exitCode, 0);
        QCOMPARE(signIn("5678").value("FADI").toString(), QString());
        QCOMPARE(signIn("8765").value("FSIFRE").toString(), QStringLiteral("8765"));
    }

    void installerIsServedWhenConfigured() {
        QTemporaryDir dir;
        QFile setup(dir.filePath("setup.exe"));
        QVERIFY(setup.open(QIODevice::WriteOnly));
        const QByteArray content = QByteArray("MZ") + QByteArray(70000, '\x90');
        setup.write(content);
        setup.close();
        TestServer server;
        QVERIFY(server.start({"--installer", setup.fileName()}));
        const WireReply reply =
            Send(server.port(), HttpRequest("GET", "/exe/TelvarTicaretSetup.exe", {}, {}, false));
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.body, content);
        const WireReply home = Send(server.port(), HttpRequest("GET", "/", {}, {}, false));
        QVERIFY2(home.body.contains("href=\"/exe/TelvarTicaretSetup.exe\""), home.body.constData());
    }

    // The address the server announces answers a page for people: who
    // serves, which version, where to ask for an account.
    void frontPage() {
        TestServer server;
        QVERIFY(server.start());
        const WireReply reply = Send(server.port(), HttpRequest("GET", "/", {}, {}, false));
        QCOMPARE(reply.status, 200);
        const QString page = QString::fromUtf8(reply.body);
        for (const char* part : {"Telvar Ticaret", "sürüm " NERVALO_TEST_VERSION,
                                 "href=\"/formmailgonder.aspx?carino=0&amp;kullanici=%20&amp;id=\""})
            QVERIFY2(page.contains(QString::fromUtf8(part)), part);
        QVERIFY(!page.contains(QStringLiteral("TelvarTicaretSetup.exe"))); // no installer configured
    }

    void requestLogMasksPasswords() {
        TestServer server;
        QTemporaryDir dir;
        const QString path = dir.filePath("requests.jsonl");
        QVERIFY(server.start({"--log-requests", path}));
        QCOMPARE(Call(server.port(), "StokAraGetir", {"FILTRE", LoginFor(1)}).status, 200);
        QJsonArray mail;
        for (int i = 0; i < 16; ++i)
            mail << QStringLiteral("field %1").arg(i);
        mail[13] = QStringLiteral("very-secret");
        mail[14] = QStringLiteral("bayi@example.com");
        QCOMPARE(Call(server.port(), "MailGonserCari", mail).status, 200);
        QCOMPARE(Call(server.port(), "SepetVer2", {"x"}).status, 400);
        const QByteArray token = SessionOf(server.port(), "MUDUR");
        QVERIFY(!token.isEmpty());
        QCOMPARE(server.stop(), 0);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(!text.contains("1234"));
        QVERIFY(!text.contains("very-secret"));
        QList<QByteArray> lines = text.split('\n');
        // The test client's own sign-ins are logged with their user and
        // address, without password or token.
        QList<QByteArray> signIns;
        for (const QByteArray& line : lines)
            if (line.contains("\"BuyukGetir\""))
                signIns << line;
        QVERIFY(!signIns.isEmpty());
        QCOMPARE(QJsonDocument::fromJson(signIns[0]).object().value("peer").toString(),
                 QStringLiteral("127.0.0.1"));
        QVERIFY(!QJsonDocument::fromJson(signIns[0]).object().value("user").toString().isEmpty());
        QVERIFY(!text.contains(token));
        lines.removeIf([](const QByteArray& line) { return line.contains("\"BuyukGetir\""); });
        QCOMPARE(lines.size(), 4); // three lines and the final newline
        const QJsonObject search = QJsonDocument::fromJson(lines[0]).object();
        QCOMPARE(search.value("method").toString(), QStringLiteral("StokAraGetir"));
        QCOMPARE(search.value("status").toInt(), 200);
        QVERIFY(search.value("ms").isDouble());
        QVERIFY(!QDateTime::fromString(search.value("time").toString(), Qt::ISODateWithMs).isNull());
        const QJsonArray params = search.value("params").toArray();
        QCOMPARE(params.at(0).toString(), QStringLiteral("FILTRE"));
        QCOMPARE(params.at(1)["fields"]["FSIFRE"].toString(), QStringLiteral("***"));
        QCOMPARE(params.at(1)["fields"]["FADI"].toString(), QStringLiteral("BAYI"));
        const QJsonArray mailParams = QJsonDocument::fromJson(lines[1]).object().value("params").toArray();
        QCOMPARE(mailParams.at(13).toString(), QStringLiteral("***"));
        QCOMPARE(mailParams.at(12).toString(), QStringLiteral("field 12"));
        QCOMPARE(QJsonDocument::fromJson(lines[2]).object().value("status").toInt(), 400);
    }
};

QTEST_GUILESS_MAIN(ServerProcessTest)
#include "tst_ServerProcess.moc"
