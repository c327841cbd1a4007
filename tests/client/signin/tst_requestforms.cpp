// The password-change request and the mail window: the checks in their
// order, what is sent in which place, and the mail window's sending state.
#include "client/common/SeamFixtures.h"
#include "client/remote/RecordingMessages.h"
#include "client/remote/RecordingTransport.h"
#include "codec/Wire.h"
#include "common/BaglantiAc.h"
#include "records/RecordJson.h"
#include "signin/CommaText.h"
#include "signin/Tkullanicikayit.h"
#include "signin/Tmailform.h"
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>

using namespace nervalo;
using namespace nervalo::testing;

namespace {
// Card is the record the fake server returns for every MobilCariBilgisiGetir call. Its CARIADI "ÖZ
// ANADOLU" differs from login_'s CariAdi "ÖZ ANADOLU OTO", so a test can tell which source filled
// a box or a sent value.
TMobilCariBilgisi Card() {
    TMobilCariBilgisi c;
    c.SetCARIADI(QStringLiteral("ÖZ ANADOLU"));
    c.SetADRES1(QStringLiteral("OSTİM 1234. CAD."));
    c.SetADRES2(QStringLiteral("NO:12"));
    c.SetILCE(QStringLiteral("YENİMAHALLE"));
    c.SetSEHIR(QStringLiteral("ANKARA"));
    c.SetTEL1(QStringLiteral("0312 1"));
    c.SetFAX1(QStringLiteral("0312 2"));
    c.SetVERGIDAIRESI(QStringLiteral("OSTİM"));
    c.SetVERGINO(QStringLiteral("123"));
    c.SetYETKILI(QStringLiteral("HASAN ÖZ"));
    c.SetKULLANICIADI(QStringLiteral("BAYI"));
    c.SetSIFRE(QStringLiteral("1234"));
    c.SetMAIL(QStringLiteral("hasan@oz.com"));
    return c;
}

// A connection whose server answers MobilCariBilgisiGetir with Card() and
// records every call.
struct Server {
    Server() {
        // The lambda keeps `this`, so gate and failSend are read on each call; setting them after
        // construction, as mailSend does, still takes effect.
        log->answer = [this](const QString& method) {
            // Only MobilCariBilgisiGetir skips the gate. The prefill on construction therefore
            // finishes even while a semaphore is set, and only later calls block.
            if (method == QLatin1String("MobilCariBilgisiGetir")) {
                HttpReply r;
                r.status = 200;
                r.contentType = "application/json";
                r.body =
                    QJsonDocument(QJsonObject{{"result", Marshal(Card())}, {"out", QJsonObject{}}}).toJson();
                return r;
            }
            if (gate)
                gate->acquire();
            return failSend
                       ? HttpReply{500, "application/json", ErrorBody("EServerError", "posta gitmedi"), {}}
                       : CannedReply(method);
        };
        // Without a host name the connection never opens, which passwordRequestWithoutServer
        // relies on with its own bare RemoteConnection.
        connection.SetParam(QStringLiteral("HostName"), QStringLiteral("test"));
    }
    QStringList methods() const {
        QStringList out;
        // Keeps only the last path segment, so ".../MobilCariBilgisiGetir" becomes
        // "MobilCariBilgisiGetir", in the order the calls were made.
        for (const RecordedRequest& r : log->requests)
            out << r.path.section('/', -1);
        return out;
    }
    // Returns the request's "params" array as strings, in order; index 0 is the prefill call made
    // on construction and index 1 the send. QJsonValue::toString gives an empty string for
    // non-string values, so the leading 0 of the prefill call reads as "".
    QStringList params(int request) const {
        QStringList out;
        for (const QJsonValue& v : log->requests.at(request).body.value("params").toArray())
            out << v.toString();
        return out;
    }
    // The log is shared by the Server and every transport the factory makes, so a request recorded
    // on any transport shows up here. It must be declared before connection, whose initializer
    // copies it.
    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    RemoteConnection connection{[log = log] { return std::make_unique<RecordingTransport>(log); }};
    QSemaphore* gate = nullptr;
    bool failSend = false;
};

// Returns nullptr when no child has that name; callers dereference the result directly.
QLineEdit* Box(QWidget& w, const QString& name) {
    return w.findChild<QLineEdit*>(name);
}

// The order is the order the window checks its boxes in. passwordRequestChecks_data pairs each
// name with its message by index, so both lists must keep the same length and order.
const QStringList kRequired{"firmaadi", "adres1",       "ilce",  "sehir", "telefon",
                            "yetkili",  "kullaniciadi", "sifre", "mail"};
} // namespace

class TestRequestForms final : public QObject {
    Q_OBJECT
    TSonucBilgisi login_;

private Q_SLOTS:
    void initTestCase() {
        // ADI and CariAdi are what the windows take from the sign-in: CariAdi prefills firmaadi,
        // and ADI ends up in kullaniciadi.
        login_.SetADI(QStringLiteral("BAYI"));
        login_.SetCariAdi(QStringLiteral("ÖZ ANADOLU OTO"));
    }

    void passwordRequestPrefill() {
        FakeMachine machine;
        // The serial appears both in lblid and as the second prefill parameter.
        FakeMachine::WithSerial(machine, QStringLiteral("WS-1"));
        RecordingMessages messages;
        Server server;
        Tkullanicikayit w(nullptr, server.connection, login_);
        QCOMPARE(w.windowTitle(), QStringLiteral("Şifre Değiştirme İsteği"));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblid"))->text(),
                 QStringLiteral("Bilgisayar ID: WS-1"));
        QCOMPARE(server.methods(), QStringList{"MobilCariBilgisiGetir"});
        QCOMPARE(server.log->requests.front().body.value("params").toArray(), (QJsonArray{0, "WS-1"}));
        // firmaadi comes from login_, not from the card. yetkili, sifre, mail and kargoambar stay
        // empty even though the card has a contact, password and mail.
        const QStringList expected{"ÖZ ANADOLU OTO",
                                   "OSTİM 1234. CAD.",
                                   "NO:12",
                                   "YENİMAHALLE",
                                   "ANKARA",
                                   "0312 1",
                                   "0312 2",
                                   "OSTİM",
                                   "123",
                                   "",
                                   "BAYI",
                                   "",
                                   "",
                                   ""};
        QStringList shown;
        for (const char* name : {"firmaadi", "adres1", "adres2", "ilce", "sehir", "telefon", "fax", "vd",
                                 "vn", "yetkili", "kullaniciadi", "sifre", "mail", "kargoambar"})
            shown << Box(w, QLatin1String(name))->text();
        QCOMPARE(shown, expected);
        // The password box shows its text in plain form, not masked.
        QCOMPARE(Box(w, "sifre")->echoMode(), QLineEdit::Normal);
    }

    void passwordRequestWithoutServer() {
        // A no-op delay skips the waits between connection retries; it is reset at the end so
        // later tests get the normal delay.
        SetRetryDelay([](int) {});
        RecordingMessages messages;
        RemoteConnection down; // no host: never opens
        Tkullanicikayit w(nullptr, down, login_);
        // Failing to connect gives exactly one message box, yet the window is still built, with
        // only the sign-in values filled in.
        QCOMPARE(messages.boxes, QStringList{kBaglantiKurulamiyor});
        QVERIFY(Box(w, "adres1")->text().isEmpty());
        QCOMPARE(Box(w, "firmaadi")->text(), QStringLiteral("ÖZ ANADOLU OTO"));
        SetRetryDelay(nullptr);
    }

    // The first box that is empty after trimming is named and focused;
    // nothing is sent.
    void passwordRequestChecks_data() {
        QTest::addColumn<QString>("empty");
        QTest::addColumn<QString>("message");
        const QStringList messages{
            "Firma Adı boş olamaz !",  "Adres boş olamaz !",    "İlçe Adı boş olamaz !",
            "Şehir Adı boş olamaz !",  "Telefon  boş olamaz !", "Yetkili  boş olamaz !",
            "Kullanıcı  boş olamaz !", "Şifre  boş olamaz !",   "Mail  boş olamaz !"};
        // Each row is named after its box, for example "telefon" with "Telefon  boş olamaz !".
        for (int i = 0; i < kRequired.size(); ++i)
            QTest::newRow(qPrintable(kRequired[i])) << kRequired[i] << messages[i];
    }
    void passwordRequestChecks() {
        QFETCH(QString, empty);
        QFETCH(QString, message);
        RecordingMessages messages;
        Server server;
        Tkullanicikayit w(nullptr, server.connection, login_);
        // The window must be shown for focusWidget() to report which box got focus.
        w.show();
        for (const QString& name : kRequired)
            Box(w, name)->setText(QStringLiteral("x"));
        Box(w, empty)->setText(QStringLiteral("   ")); // blanks only count as empty
        // A box after it that is empty too is not reached.
        if (empty != kRequired.last())
            Box(w, kRequired.last())->clear();
        w.findChild<QPushButton*>(QStringLiteral("Gonder"))->click();
        QCOMPARE(messages.boxes, QStringList{message});
        QCOMPARE(messages.types.first(), DialogType::Warning);
        QCOMPARE(w.focusWidget(), Box(w, empty));
        // Only the prefill request was made; a failed check sends nothing.
        QCOMPARE(server.methods(), QStringList{"MobilCariBilgisiGetir"});
    }

    void passwordRequestSendsAsTyped() {
        FakeMachine machine;
        FakeMachine::WithSerial(machine, QStringLiteral("WS-1"));
        RecordingMessages messages;
        Server server;
        Tkullanicikayit w(nullptr, server.connection, login_);
        for (const QString& name : kRequired)
            Box(w, name)->setText(name.toUpper());
        // The leading blanks pass the trimmed emptiness check but are sent as typed.
        Box(w, "firmaadi")->setText(QStringLiteral("  BOŞLUKLU"));
        for (const char* optional : {"adres2", "fax", "vd", "vn", "kargoambar"})
            Box(w, QLatin1String(optional))->clear();
        w.findChild<QPushButton*>(QStringLiteral("Gonder"))->click();
        QCOMPARE(server.methods(), (QStringList{"MobilCariBilgisiGetir", "MailGonserCari"}));
        // The layout is the serial, the window title, then the fourteen boxes in the prefill
        // test's order, with the cleared optional boxes as "".
        QCOMPARE(server.params(1),
                 (QStringList{"WS-1", "Şifre Değiştirme İsteği", "  BOŞLUKLU", "ADRES1", "", "ILCE", "SEHIR",
                              "TELEFON", "", "", "", "YETKILI", "KULLANICIADI", "SIFRE", "MAIL", ""}));
        QCOMPARE(messages.boxes, QStringList{"İsteğiniz Gönderildi!"});
        QCOMPARE(messages.types.first(), DialogType::Information);
        // A successful send shows a message but does not accept the dialog.
        QVERIFY(w.result() != QDialog::Accepted); // the window stays open for another request
    }

    void commaText_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("text");
        // An item is quoted when it holds a blank, quote, comma or control character, and a quote
        // inside it is doubled.
        QTest::newRow("blank in the first line") << QStringList{"iki kelime", "tek"} << "\"iki kelime\",tek";
        QTest::newRow("quotes doubled") << QStringList{"a\"b"} << "\"a\"\"b\"";
        QTest::newRow("comma") << QStringList{"a,b", "c"} << "\"a,b\",c";
        QTest::newRow("tab is a control character") << QStringList{"a\tb"} << "\"a\tb\"";
        QTest::newRow("empty line is an empty item") << QStringList{"a", "", "b"} << "a,,b";
        QTest::newRow("Turkish letters need no quotes") << QStringList{"çığ", "ŞÖ"} << "çığ,ŞÖ";
    }
    void commaText() {
        QFETCH(QStringList, lines);
        QFETCH(QString, text);
        QCOMPARE(CommaText(lines), text);
    }

    void lines() {
        // A trailing newline adds no empty item, but an empty line between others does. A null
        // string yields no lines at all.
        QCOMPARE(Lines(QStringLiteral("a\nb\n")), (QStringList{"a", "b"}));
        QCOMPARE(Lines(QStringLiteral("a\n\nb")), (QStringList{"a", "", "b"}));
        QCOMPARE(Lines(QString()), QStringList{});
    }

    void mailChecks_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // The subject is checked first, and a subject of blanks counts as empty.
        QTest::newRow("no subject") << "  "
                                    << "metin"
                                    << "Lütfen Başlık Giriniz !"
                                    << "baslik";
        // A body of only empty or blank lines counts as empty, so the body box is named and
        // focused.
        QTest::newRow("only empty lines") << "Konu"
                                          << "\n\n  \n"
                                          << "Lütfen Konu Giriniz !"
                                          << "konu";
    }
    void mailChecks() {
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        RecordingMessages messages;
        Server server;
        Tmailform w(nullptr, server.connection, login_);
        w.show();
        w.findChild<QLineEdit*>(QStringLiteral("baslik"))->setText(subject);
        w.findChild<QPlainTextEdit*>(QStringLiteral("konu"))->setPlainText(body);
        w.findChild<QPushButton*>(QStringLiteral("Gonder"))->click();
        QCOMPARE(messages.boxes, QStringList{message});
        QCOMPARE(w.focusWidget()->objectName(), focus);
        // Unlike Tkullanicikayit, constructing Tmailform sends nothing; the card is fetched only
        // once the checks pass, as mailSend's two recorded methods show.
        QVERIFY(server.methods().isEmpty());
    }

    // While sending: "Gönder" disabled, "Kapat" and the close box ignored;
    // afterwards the result box and both work again.
    void mailSend_data() {
        QTest::addColumn<bool>("fail");
        QTest::addColumn<QString>("message");
        // DialogType travels as an int column and is converted back when compared.
        QTest::addColumn<int>("type");
        QTest::newRow("sent") << false << "Mail Gönderildi !" << int(DialogType::Information);
        QTest::newRow("send failed") << true << "Mail Göndermede Hata\nLütfen Tekrar Deneyin !"
                                     << int(DialogType::Error);
    }
    void mailSend() {
        QFETCH(bool, fail);
        QFETCH(QString, message);
        QFETCH(int, type);
        FakeMachine machine;
        FakeMachine::WithSerial(machine, QStringLiteral("WS-1"));
        RecordingMessages messages;
        Server server;
        // The semaphore starts at zero, so the send blocks until release(). It lives on the stack
        // and must be released before the test returns.
        QSemaphore gate;
        server.gate = &gate;
        server.failSend = fail;
        Tmailform w(nullptr, server.connection, login_);
        w.show();
        w.findChild<QLineEdit*>(QStringLiteral("baslik"))->setText(QStringLiteral("Sipariş"));
        w.findChild<QPlainTextEdit*>(QStringLiteral("konu"))
            ->setPlainText(QStringLiteral("iki kelime\ntek\n"));
        auto* gonder = w.findChild<QPushButton*>(QStringLiteral("Gonder"));
        gonder->click();
        // While the request is held at the gate, the send button stays disabled.
        QVERIFY(!gonder->isEnabled());
        w.findChild<QPushButton*>(QStringLiteral("Kapat"))->click();
        w.close();
        // Both "Kapat" and the window's close were ignored during sending.
        QVERIFY(w.isVisible());
        gate.release();
        // The reply arrives asynchronously after release, so this polls until the button is
        // enabled again.
        QTRY_VERIFY(gonder->isEnabled());
        QCOMPARE(messages.boxes, QStringList{message});
        QCOMPARE(messages.types.first(), DialogType(type));
        QCOMPARE(server.methods(), (QStringList{"MobilCariBilgisiGetir", "MailGonserCariNormal"}));
        // The layout is the serial, the subject, then the card's fields in Card() order, one empty
        // entry, and the body as CommaText. Here "iki kelime\ntek\n" splits into "iki kelime" and
        // "tek", then becomes "\"iki kelime\",tek".
        QCOMPARE(server.params(1),
                 (QStringList{"WS-1", "Sipariş", "ÖZ ANADOLU", "OSTİM 1234. CAD.", "NO:12", "YENİMAHALLE",
                              "ANKARA", "0312 1", "0312 2", "OSTİM", "123", "HASAN ÖZ", "BAYI", "1234",
                              "hasan@oz.com", "", "\"iki kelime\",tek"}));
        // Once sending is over, "Kapat" closes the window again.
        w.findChild<QPushButton*>(QStringLiteral("Kapat"))->click();
        QVERIFY(!w.isVisible());
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot in order, with
// its _data rows.
QTEST_MAIN(TestRequestForms)
#include "tst_requestforms.moc"
