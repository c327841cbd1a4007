// The login window against the real server: remembered settings, typing,
// every branch of the sign-in in its order, and the ways out.
#include "TestServer.h"
#include "client/common/SeamFixtures.h"
#include "client/remote/RecordingMessages.h"
#include "common/BaglantiAc.h"
#include "common/Deployment.h"
#include "common/IniFile.h"
#include "sales/Tseccari.h"
#include "signin/Tformistekyeni.h"
#include "signin/Tgirisform.h"
#include "support/PersonDrives.h"
#include "support/ScopedDeployment.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <optional>

using namespace nervalo;
using namespace nervalo::testing;

namespace {
// One key event per character: keyClicks cannot send Turkish letters.

QLineEdit* Box(QWidget& w, const char* name) {
    // Looks up a line edit by its object name. The caller gets null if there is no such child.
    return w.findChild<QLineEdit*>(QLatin1String(name));
}

// A missing or unreadable settings file gives an empty string. signIn relies on this, treating
// empty text as "not written".
QString IniText() {
    QFile f(Tgirisform::AyarDosyasi());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

class TestGirisform final : public QObject {
    Q_OBJECT
    QTemporaryDir config_;
    // One real server is started for the whole suite in initTestCase. Each Run talks to it through
    // the deployment below.
    TestServer server_;
    // The deployment is optional so it can be built only after the server has a port, and reset in
    // cleanupTestCase.
    std::optional<ScopedDeployment> deployment_; // the suite's server, for every test

    // The sign-in of a workstation `id` with what is typed; waits until the
    // window is accepted, a message is shown or the process would end.
    struct Run {
        // The main window sets the port; the login window sets the host.
        Run() { bagc.SetParam(QStringLiteral("Port"), QString::number(TheDeployment().port)); }
        RecordingMessages messages;
        ExitRecorder exit;
        DialogScript dialogs;
        RemoteConnection bagc;
        // This receives what a successful sign-in fills in: name, workstation id, address and
        // machine name.
        TSonucBilgisi bilgi;
    };

private Q_SLOTS:
    void initTestCase() {
        Q_INIT_RESOURCE(nervalo);
        // The configuration home points at the temporary directory before any window is built.
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        QVERIFY(server_.start());
        deployment_.emplace(server_.host(), server_.port());
        // The delay between connection retries becomes one that returns at once, so failing
        // connections don't slow the suite. cleanupTestCase clears it with nullptr.
        SetRetryDelay([](int) {});
    }
    void cleanupTestCase() {
        SetRetryDelay(nullptr);
        deployment_.reset();
    }
    // Each test starts without a settings file, so no remembered name or password leaks from the
    // previous row.
    void init() { QFile::remove(Tgirisform::AyarDosyasi()); }

    void remembered_data() {
        QTest::addColumn<QByteArray>("ini"); // empty: no file
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        // Without a file, the remember box starts ticked and both fields are empty.
        QTest::newRow("no ayar.ini") << QByteArray() << true << ""
                                     << "";
        QTest::newRow("hatırla 1") << QByteArray("[kullanici]\r\nisim=BAYI\r\nsifre=1234\r\nhatırla=1\r\n")
                                   << true << "BAYI"
                                   << "1234";
        // The stored name and password are in the file but are not loaded, because hatırla is 0.
        QTest::newRow("hatırla 0 keeps the fields empty")
            << QByteArray("[kullanici]\r\nisim=BAYI\r\nsifre=1234\r\nhatırla=0\r\n") << false << ""
            << "";
        // The file has LF line endings and no hatırla or sifre key. The box still starts ticked,
        // the name is loaded and the password stays empty.
        QTest::newRow("hatırla missing counts as ticked")
            << QByteArray("[kullanici]\nisim=X\n") << true << "X"
            << "";
    }
    void remembered() {
        QFETCH(QByteArray, ini);
        QFETCH(bool, ticked);
        QFETCH(QString, name);
        QFETCH(QString, password);
        if (!ini.isEmpty()) {
            QFile f(Tgirisform::AyarDosyasi());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ini);
        }
        Run r;
        Tgirisform w(r.bagc, r.bilgi);
        QCOMPARE(w.findChild<QCheckBox*>(QStringLiteral("benihatirla"))->isChecked(), ticked);
        QCOMPARE(Box(w, "adi")->text(), name);
        QCOMPARE(Box(w, "sifre")->text(), password);
        QCOMPARE(Box(w, "sifre")->echoMode(), QLineEdit::Password);
        QCOMPARE(w.windowTitle(), QStringLiteral("Giriş"));
    }

    void enterChecksEmptyBoxes() {
        Run r;
        Tgirisform w(r.bagc, r.bilgi);
        w.show();
        // Return on an empty name gives the name warning. Two spaces give the same warning, so
        // blank text counts as empty. A filled name moves the focus to the password box.
        QTest::keyClick(Box(w, "adi"), Qt::Key_Return);
        Type(Box(w, "adi"), QStringLiteral("  "));
        QTest::keyClick(Box(w, "adi"), Qt::Key_Return);
        Box(w, "adi")->setText(QStringLiteral("BAYI"));
        QTest::keyClick(Box(w, "adi"), Qt::Key_Return);
        QCOMPARE(w.focusWidget(), Box(w, "sifre"));
        // Enter on the keypad behaves like Return. On an empty password it gives the password
        // warning and leaves the focus there.
        QTest::keyClick(Box(w, "sifre"), Qt::Key_Enter);
        QCOMPARE(r.messages.boxes,
                 (QStringList{"Lütfen kullanıcı adını giriniz !", "Lütfen kullanıcı adını giriniz !",
                              "Lütfen kullanıcı şifresini giriniz !"}));
        QCOMPARE(r.messages.types.first(), DialogType::Warning);
        QCOMPARE(w.focusWidget(), Box(w, "sifre"));
        // No sign-in was started by any of the four keys, so the button was never disabled.
        QVERIFY(w.findChild<QPushButton*>(QStringLiteral("Button1"))->isEnabled()); // nothing started
    }

    void signIn_data() {
        QTest::addColumn<QString>("workstation");
        QTest::addColumn<QString>("name");     // typed
        QTest::addColumn<QString>("password"); // typed
        QTest::addColumn<int>("selection");    // answer of the customer selection
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("dialogs");
        QTest::addColumn<int>("exits");
        QTest::addColumn<bool>("iniWritten");
        const QStringList none;
        const QStringList wrong{"Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !"};
        QTest::newRow("dealer") << "demo-bayi"
                                << "BAYI"
                                << "1234" << 0 << true << none << none << 0 << true;
        // The ini and the signed-in name are compared with what the box holds after typing, not
        // with the typed string.
        QTest::newRow("lower case arrives upper case") << "demo-bayi"
                                                       << "bayı"
                                                       << "1234" << 0 << true << none << none << 0 << true;
        QTest::newRow("wrong password") << "demo-bayi"
                                        << "BAYI"
                                        << "12345" << 0 << false << wrong << none << 0 << false;
        QTest::newRow("wrong name") << "demo-bayi"
                                    << "BAYI4"
                                    << "1234" << 0 << false << wrong << none << 0 << false;
        // The settings file is written even though the account is refused, and the refusal uses
        // the same wrong-credentials text.
        QTest::newRow("inactive account: ini written, refused")
            << "demo-pasif"
            << "PASIF"
            << "1234" << 0 << false << wrong << none << 0 << true;
        // An unknown workstation gets no message box. It opens the request form, ends the process
        // once and writes no settings.
        QTest::newRow("unknown workstation: request form, then exit")
            << "no-such-ws"
            << "BAYI"
            << "1234" << 0 << false << none << QStringList{"formistekyeni"} << 1 << false;
        // Staff accounts open the customer selection. The selection column is what that dialog
        // returns, and Accepted lets the login window accept.
        QTest::newRow("staff chooses a customer")
            << "demo-temsilci"
            << "TEMSILCI"
            << "1234" << int(QDialog::Accepted) << true << none << QStringList{"seccari"} << 0 << true;
        // Rejecting the selection ends the process, but the settings were already written.
        QTest::newRow("staff cancels the selection: exit")
            << "demo-mudur"
            << "MUDUR"
            << "1234" << int(QDialog::Rejected) << false << none << QStringList{"seccari"} << 1 << true;
    }
    void signIn() {
        QFETCH(QString, workstation);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(int, selection);
        QFETCH(bool, accepted);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, dialogs);
        QFETCH(int, exits);
        QFETCH(bool, iniWritten);
        FakeMachine machine;
        // The fake machine's serial is the workstation id, which the sign-in upper-cases into
        // BILGISAYARID.
        FakeMachine::WithSerial(machine, workstation);
        Run r;
        QString requestAddress;
        // Every dialog the sign-in runs comes through here instead of executing. From the request
        // form, the address it would open is kept. Every dialog gets the row's selection as its
        // answer.
        r.dialogs.runner = [&](QDialog& d) {
            if (auto* form = qobject_cast<Tformistekyeni*>(&d))
                requestAddress = form->address().toString(QUrl::FullyEncoded);
            return selection;
        };
        Tgirisform w(r.bagc, r.bilgi);
        // The customer selection is wired to the same connection and result object as the login
        // window.
        w.cariSecimi = [&r](QWidget* parent) { return CariSecimiAc(r.bagc, r.bilgi, {}, parent); };
        w.show();
        Type(Box(w, "adi"), name);
        Type(Box(w, "sifre"), password);
        QTest::keyClick(Box(w, "sifre"), Qt::Key_Return);
        auto* button = w.findChild<QPushButton*>(QStringLiteral("Button1"));
        // The button is disabled at once when the sign-in starts, before any answer arrives.
        QVERIFY(!button->isEnabled());
        // The wait ends on whichever outcome comes first: accepted, a message shown, or an exit.
        QTRY_VERIFY(w.result() == QDialog::Accepted || !r.messages.boxes.isEmpty() || r.exit.count > 0);
        QCOMPARE(w.result() == QDialog::Accepted, accepted);
        QCOMPARE(r.messages.boxes, boxes);
        QCOMPARE(r.dialogs.names, dialogs);
        QCOMPARE(r.exit.count.load(), exits);
        QCOMPARE(!IniText().isEmpty(), iniWritten);
        if (iniWritten)
            QCOMPARE(IniText(), QStringLiteral("[kullanici]\r\nisim=%1\r\nsifre=%2\r\nhatırla=1\r\n")
                                    .arg(Box(w, "adi")->text(), Box(w, "sifre")->text()));
        // After a refusal the window is ready again: the button is re-enabled, its text is
        // restored and the focus is back on the name box.
        if (!boxes.isEmpty()) {
            QVERIFY(button->isEnabled());
            QCOMPARE(button->text(), QStringLiteral("Giriş!"));
            QCOMPARE(w.focusWidget(), Box(w, "adi"));
        }
        if (dialogs.contains(QStringLiteral("formistekyeni"))) {
            QCOMPARE(r.dialogs.titles.first(), QStringLiteral("Telvar Ticaret B2B İstek Formu"));
            // The request URL carries carino=0, a single space as kullanici (encoded as %20) and
            // the workstation id in upper case.
            QCOMPARE(
                requestAddress,
                QStringLiteral("http://127.0.0.1:%1/formmailgonder.aspx?carino=0&kullanici=%20&id=NO-SUCH-WS")
                    .arg(server_.port()));
        }
        if (accepted) {
            QCOMPARE(r.bilgi.ADI(), Box(w, "adi")->text());
            QCOMPARE(r.bilgi.BILGISAYARID(), workstation.toUpper());
            QCOMPARE(r.bilgi.Disip(), QStringLiteral("127.0.0.1"));
            QCOMPARE(r.bilgi.BilgiSayarAdi(), QStringLiteral("tezgah"));
        }
    }

    // A server that wants another client version: the update window comes
    // first, then the credentials are still checked.
    void newerVersionUpdatesFirst() {
        TestServer newer;
        // This second server asks for client version 2. The scoped deployment points the sign-in
        // at it until the test returns.
        QVERIFY(newer.start({QStringLiteral("--client-version"), QStringLiteral("2")}));
        const ScopedDeployment toNewer(newer.host(), newer.port());
        FakeMachine machine;
        FakeMachine::WithSerial(machine, QStringLiteral("DEMO-BAYI"));
        Run r;
        QStringList order;
        r.dialogs.runner = [&](QDialog& d) {
            // Each dialog is recorded by its object name and the last line of its "mesaj" label.
            // For the update window that line is the version text.
            order << d.objectName() + ':' +
                         d.findChild<QLabel*>(QStringLiteral("mesaj"))->text().section('\n', -1);
            return int(QDialog::Rejected);
        };
        Tgirisform w(r.bagc, r.bilgi);
        w.show();
        Type(Box(w, "adi"), QStringLiteral("BAYI"));
        // The password is wrong, so once the update window is dismissed the credentials check
        // still refuses.
        Type(Box(w, "sifre"), QStringLiteral("9"));
        w.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        QTRY_VERIFY(!r.messages.boxes.isEmpty());
        // Only the update window ran, and it ran before the refusal message.
        QCOMPARE(order, QStringList{"dosyaindir:Version: 2-1"});
        QCOMPARE(r.messages.boxes, QStringList{"Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !"});
    }

    void serverDown() {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const int port = closed.serverPort();
        closed.close();
        const ScopedDeployment toClosedPort(QStringLiteral("127.0.0.1"), port);
        Run r;
        Tgirisform w(r.bagc, r.bilgi);
        w.show();
        // Both boxes are empty, yet clicking the button still tries to connect. The message that
        // appears is the connection error, not a missing-name warning.
        w.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        // The button text changes as soon as the click is handled, before the connection fails.
        QCOMPARE(w.findChild<QPushButton*>(QStringLiteral("Button1"))->text(),
                 QStringLiteral("Bağlanıyor..."));
        QTRY_COMPARE(r.messages.boxes, QStringList{"Bağlantı Kurulamadı !"});
        QCOMPARE(r.messages.plain.size(), 11);
        QCOMPARE(r.messages.types.first(), DialogType::Error);
        QVERIFY(w.findChild<QPushButton*>(QStringLiteral("Button1"))->isEnabled());
        // The failed connection leaves the window open and not accepted.
        QCOMPARE(w.result(), int(QDialog::Rejected));
    }

    void vazgecEndsTheProcess() {
        Run r;
        Tgirisform w(r.bagc, r.bilgi);
        w.show();
        // The second button ends the process straight away, with no message.
        w.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
        QCOMPARE(r.exit.count.load(), 1);
        QVERIFY(r.messages.boxes.isEmpty());
    }

    // Escape, wherever the focus is, neither closes the window nor ends the program.
    void escapeDoesNothing() {
        Run r;
        Tgirisform w(r.bagc, r.bilgi);
        w.show();
        // Waiting until the window is exposed makes sure the key events reach a visible window.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (const char* box : {"adi", "sifre"}) {
            Box(w, box)->setFocus();
            QTest::keyClick(Box(w, box), Qt::Key_Escape);
        }
        w.findChild<QPushButton*>(QStringLiteral("Button2"))->setFocus();
        QTest::keyClick(w.findChild<QPushButton*>(QStringLiteral("Button2")), Qt::Key_Escape);
        // Escape is also sent to the window itself, which is where a dialog would normally reject
        // on it.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(w.isVisible());
        QCOMPARE(r.exit.count.load(), 0);
        QVERIFY(r.messages.boxes.isEmpty());
    }
};

QTEST_MAIN(TestGirisform)
#include "tst_girisform.moc"
