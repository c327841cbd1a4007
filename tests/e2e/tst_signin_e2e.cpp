// End to end: the real main window and the real login window against the
// real server — typed credentials, the window adjusted to the user type, the
// header filled by the start-up work, the calls the server saw.
#include "TestServer.h"
#include "app/TForm1.h"
#include "client/common/SeamFixtures.h"
#include "client/remote/RecordingMessages.h"
#include "common/Deployment.h"
#include "signin/Tgirisform.h"
#include "support/PersonDrives.h"
#include "support/ScopedDeployment.h"
#include <QAction>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace nervalo;
using namespace nervalo::testing;

namespace {

QStringList LoggedMethods(const QString& path) {
    QFile f(path);
    QStringList out;
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.isEmpty())
                out << QJsonDocument::fromJson(line).object().value("method").toString();
    return out;
}
} // namespace

class TestSignInE2E final : public QObject {
    Q_OBJECT
    QTemporaryDir config_;

private Q_SLOTS:
    void initTestCase() {
        Q_INIT_RESOURCE(nervalo);
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }

    void signIn_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("staff");
        QTest::newRow("dealer BAYI on this workstation") << "BAYI" << false;
        QTest::newRow("representative") << "TEMSILCI" << true;
    }
    void signIn() {
        QFETCH(QString, user);
        QFETCH(bool, staff);
        TestServer server;
        const QString log = config_.filePath(user + QStringLiteral(".log"));
        QVERIFY(server.start({QStringLiteral("--demo-workstation"), QStringLiteral("E2E-WS"),
                              QStringLiteral("--log-requests"), log}));
        const ScopedDeployment deployment(server.host(), server.port());
        FakeMachine machine;
        FakeMachine::WithSerial(machine, staff ? QStringLiteral("demo-temsilci") : QStringLiteral("e2e-ws"));
        RecordingMessages messages;
        ExitRecorder exit;
        DialogScript dialogs;
        ErrorRecorder errors;
        // The login window as a user drives it; the customer selection confirmed.
        dialogs.runner = [&](QDialog& d) {
            if (!qobject_cast<Tgirisform*>(&d))
                return int(QDialog::Accepted);
            return SignInAs(d, user.toLower());
        };
        TForm1 w;
        QVERIFY2(w.FormCreate(), qPrintable(messages.boxes.join(QChar('|'))));
        w.show();
        QCOMPARE(exit.count.load(), 0);
        QVERIFY2(messages.boxes.isEmpty(), qPrintable(messages.boxes.join('|')));
        QCOMPARE(dialogs.names, (staff ? QStringList{"girisform", "seccari"} : QStringList{"girisform"}));
        QTRY_COMPARE(w.findChild<QLabel*>(QStringLiteral("kullanicilbl"))->text(), user);
        // Staff get their customer from the customer selection (a placeholder for now).
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("cariadilbl"))->text(), w.sbilgi().CariAdi());
        QVERIFY(staff || !w.sbilgi().CariAdi().isEmpty());
        QVERIFY(w.findChild<QLabel*>(QStringLiteral("saticilbl"))
                    ->text()
                    .contains(QStringLiteral(" Telefonu: ")));
        QCOMPARE(!w.findChild<QPushButton*>(QStringLiteral("musteritus"))->isHidden(), staff);
        QCOMPARE(w.findChild<QAction*>(QStringLiteral("R1"))->isVisible(), staff);
        QCOMPARE(w.sbilgi().MusteriTipi(), staff ? 1 : 3);
        // Signing in asks only for this workstation's account; the start-up
        // work follows, one step after the other.
        // (Staff choose their customer in between: those calls are left out.)
        const auto startup = [&log] {
            QStringList methods = LoggedMethods(log);
            methods.removeIf([](const QString& m) {
                return m == QLatin1String("SepetSayisi") || m == QLatin1String("TusSonuclariVer") ||
                       m == QLatin1String("CariAra") || m == QLatin1String("CariSepetVer");
            });
            return methods.mid(0, 7);
        };
        QTRY_COMPARE_WITH_TIMEOUT(
            startup(),
            (QStringList{"BuyukGetir", "KayanYaziGetir", "BannerResimVer", "BannerResimVer2",
                         "BannerResimVer3", "AcilisReklamAdet", "BalonGetir"}),
            20000);
    }

    // The program itself: the identifier it prints is the one it signs in with.
    void printsTheWorkstationId() {
        QProcess p;
        p.start(QStringLiteral(NERVALO_CLIENT_BINARY), {QStringLiteral("--workstation-id")});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
        const QString printed = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
        QCOMPARE(printed, BilgisayarIdAl());
        QVERIFY(!printed.contains(' '));
    }
};

QTEST_MAIN(TestSignInE2E)
#include "tst_signin_e2e.moc"
