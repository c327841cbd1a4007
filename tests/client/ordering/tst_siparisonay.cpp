// The order confirmation and the send over a recording transport: the lists
// and their preselections, the carrier warning, the checks of "Evet" in
// order, and what the send asks of the server and tells the user.
#include "client/common/SeamFixtures.h"
#include "client/remote/RecordingMessages.h"
#include "client/remote/RecordingTransport.h"
#include "ordering/Cart.h"
#include "ordering/SiparisGonder.h"
#include "ordering/TONAYSIP.h"
#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

using namespace nervalo;
using namespace nervalo::testing;

namespace {
// One carrier row as KargolarVer returns it: sirano fills SIRANO, adi fills ADI and uyari fills
// UYARI, which may be an empty string.
struct Kargo {
    int sirano;
    const char* adi;
    const char* uyari;
};

HttpReply Reply(const Table& t) {
    QByteArray json;
    AppendTableJson(json, t);
    HttpReply r;
    r.status = 200;
    r.contentType = "application/json";
    r.body = "{\"result\":" + json + ",\"out\":{}}";
    return r;
}

// Rows (id, name) as the delivery kinds and cargo types come.
HttpReply Liste(const QList<std::pair<int, const char*>>& rows) {
    Table t;
    t.addColumn(QStringLiteral("ID"), ColumnType::Int);
    t.addColumn(QStringLiteral("ADI"), ColumnType::Text);
    // Each pair becomes one row, column 0 taking the id and column 1 the name, since the appends
    // go by column index in the order addColumn made them; an empty list gives the two columns
    // with no rows.
    for (const auto& [id, name] : rows) {
        t.column(0).appendInt(id);
        t.column(1).appendBytes(name);
    }
    return Reply(t);
}

HttpReply Kargolar(const QList<Kargo>& rows) {
    Table t;
    t.addColumn(QStringLiteral("SIRANO"), ColumnType::Int);
    t.addColumn(QStringLiteral("ADI"), ColumnType::Text);
    t.addColumn(QStringLiteral("UYARI"), ColumnType::Text);
    for (const Kargo& k : rows) {
        t.column(0).appendInt(k.sirano);
        t.column(1).appendBytes(k.adi);
        t.column(2).appendBytes(k.uyari);
    }
    return Reply(t);
}

// Same envelope with a bare JSON true or false as result; SiparisKaydet is answered this way so a
// test can make the server accept or refuse an order.
HttpReply Boolean(bool value) {
    HttpReply r;
    r.status = 200;
    r.contentType = "application/json";
    r.body = QByteArray("{\"result\":") + (value ? "true" : "false") + ",\"out\":{}}";
    return r;
}

// Cargo type 31 has one carrier, 32 has two.
struct Fixture {
    explicit Fixture(QList<std::pair<int, const char*>> teslim = {{1, "Gel Al"}, {2, "Kargo"}, {3, "Servis"}})
        : log(std::make_shared<RecordingLog>()), bagc(RecordingFactory(log)) {
        // Called with the method name of each request; capturing this means kaydedildi is read
        // when the answer is built, so a test may change it after construction.
        log->answer = [this, teslim](const QString& method) {
            if (method == QLatin1String("TeslimVer"))
                return Liste(teslim);
            if (method == QLatin1String("KargoVer"))
                return Liste({{31, "Anlaşmalı"}, {32, "Ücreti Alıcıdan"}});
            if (method == QLatin1String("KargolarVer")) {
                // The cargo type is the first parameter of the newest recorded request, taken to
                // be this KargolarVer call.
                const int tur =
                    log->requests.back().body.value(QStringLiteral("params")).toArray().at(0).toInt();
                // Type 31 yields the single carrier 501; every other type, 32 included, yields 601
                // and 602, the latter with an empty warning.
                return tur == 31 ? Kargolar({{501, "ARAS", "Gece çıkış"}})
                                 : Kargolar({{601, "MNG", "Cumartesi yok"}, {602, "YURTİÇİ", ""}});
            }
            if (method == QLatin1String("SiparisKaydet"))
                return Boolean(kaydedildi);
            return CannedReply(method);
        };
        // CARINO 7 and Sirano 44 reappear as SiparisKaydet parameters, and ADI and CariAdi as the
        // window's summary lines.
        bagc.SetParam(QStringLiteral("HostName"), QStringLiteral("sunucu"));
        sbilgi.SetCARINO(7);
        sbilgi.SetSirano(44);
        sbilgi.SetADI(QStringLiteral("AYŞE"));
        sbilgi.SetCariAdi(QStringLiteral("ÖZ OTO"));
    }
    // Gathers the params array of every recorded request whose path ends with "/" plus the method,
    // in the order sent; the slash keeps a name from matching another that merely ends with it.
    QList<QJsonArray> Calls(const QString& method) const {
        QList<QJsonArray> calls;
        for (const RecordedRequest& r : log->requests)
            if (r.path.endsWith(QLatin1Char('/') + method))
                calls << r.body.value(QStringLiteral("params")).toArray();
        return calls;
    }
    // No parent is given, so the returned unique_ptr alone owns the window; the third argument is
    // the text Label3 shows and the last the amount in the summary.
    std::unique_ptr<TONAYSIP> Pencere() {
        return std::make_unique<TONAYSIP>(nullptr, bagc, QStringLiteral("Vadesi geçmiş bakiye"), sbilgi,
                                          QStringLiteral("1.234,50"));
    }

    std::shared_ptr<RecordingLog> log;
    RemoteConnection bagc;
    TSonucBilgisi sbilgi;
    RecordingMessages messages;
    bool kaydedildi = true;
};

// Position of the checked button in the group's button list, or -1 when nothing is checked,
// because indexOf then finds no null entry.
int Secili(const QButtonGroup& group) {
    return group.buttons().indexOf(group.checkedButton());
}

// Chooses the cargo type at `index` as a click does.
void TurSec(TONAYSIP& w, int index) {
    w.kargolar->buttons().at(index)->click();
}
} // namespace

class TestSiparisOnay final : public QObject {
    Q_OBJECT
private slots:
    // adet takes that many kinds from the list; secili is the expected preselection: the second of
    // three, the only one of one, none of zero.
    void secondDeliveryKindPreselected_data() {
        QTest::addColumn<int>("adet");
        QTest::addColumn<int>("secili");
        QTest::newRow("three kinds") << 3 << 1;
        QTest::newRow("one kind") << 1 << 0;
        QTest::newRow("none") << 0 << -1;
    }
    void secondDeliveryKindPreselected() {
        QFETCH(int, adet);
        QFETCH(int, secili);
        const QList<std::pair<int, const char*>> hepsi{{1, "A"}, {2, "B"}, {3, "C"}};
        Fixture f(hepsi.first(adet));
        auto w = f.Pencere();
        QCOMPARE(w->teslimler->buttons().size(), adet);
        QCOMPARE(Secili(*w->teslimler), secili);
        QCOMPARE(w->kargolar->buttons().size(), 2);
        QCOMPARE(Secili(*w->kargolar), -1);
        QCOMPARE(w->kargolar->buttons().at(1)->text(), QStringLiteral("Ücreti Alıcıdan"));
        QCOMPARE(w->Label3->text(), QStringLiteral("Vadesi geçmiş bakiye"));
    }

    void summaryAlignsColons() {
        Fixture f;
        auto w = f.Pencere();
        // The summary lines are joined with CRLF; each label is padded to the nine letters of
        // "Kullanıcı", so "Cari" gets five spaces and "Tutar" four before the colon.
        const QStringList lines = w->Label2->text().split(QStringLiteral("\r\n"));
        QCOMPARE(lines, (QStringList{QStringLiteral("Kullanıcı: AYŞE"), QStringLiteral("Cari     : ÖZ OTO"),
                                     QStringLiteral("Tutar    : 1.234,50")}));
    }

    void carriersOfTheChosenCargoType() {
        Fixture f;
        auto w = f.Pencere();
        TurSec(*w, 0);
        // A single carrier is taken at once and its warning shown.
        QCOMPARE(f.Calls(QStringLiteral("KargolarVer")), QList<QJsonArray>{QJsonArray{31}});
        QCOMPARE(w->kargocombo->count(), 2);
        // Entry 0 is a blank, so the count is carriers plus one: 1 + 1 = 2 here and 2 + 1 = 3 for
        // type 32.
        QCOMPARE(w->kargocombo->itemText(0), QStringLiteral(" "));
        QCOMPARE(w->kargocombo->currentIndex(), 1);
        QCOMPARE(w->uyarikargo->text(), QStringLiteral("Gece çıkış"));

        // Another type refills the list and empties the warning; nothing is chosen.
        TurSec(*w, 1);
        QCOMPARE(f.Calls(QStringLiteral("KargolarVer")).last(), QJsonArray{32});
        QCOMPARE(w->kargocombo->count(), 3);
        QCOMPARE(w->kargocombo->itemText(0), QStringLiteral(" "));
        QCOMPARE(w->kargocombo->currentIndex(), 0);
        QCOMPARE(w->uyarikargo->text(), QString());

        // kargocomboChange is called directly after each setCurrentIndex; index 1 is carrier 601
        // with its warning, index 2 is 602, whose empty warning empties the label.
        w->kargocombo->setCurrentIndex(1);
        w->kargocomboChange();
        QCOMPARE(w->uyarikargo->text(), QStringLiteral("Cumartesi yok"));
        w->kargocombo->setCurrentIndex(2);
        w->kargocomboChange();
        QCOMPARE(w->uyarikargo->text(), QString());
    }

    // The rows show the checks in order: a missing delivery kind is reported even with a cargo
    // type chosen, then a missing cargo type, then a missing carrier when several are offered;
    // only the first failing check gives a box.
    void confirmChecksInOrder_data() {
        QTest::addColumn<bool>("teslimVar");
        QTest::addColumn<int>("tur"); // -1: no cargo type chosen
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("no delivery kind, nothing else either")
            << false << -1 << QStringLiteral("Lütfen Teslim Durumu Seçiniz !");
        QTest::newRow("no delivery kind, cargo chosen")
            << false << 0 << QStringLiteral("Lütfen Teslim Durumu Seçiniz !");
        QTest::newRow("no cargo type") << true << -1 << QStringLiteral("Lütfen Kargo Türünü Seçiniz !");
        QTest::newRow("several carriers, none chosen")
            << true << 1 << QStringLiteral("Lütfen Kargo  Seçiniz !");
    }
    void confirmChecksInOrder() {
        QFETCH(bool, teslimVar);
        QFETCH(int, tur);
        QFETCH(QString, mesaj);
        Fixture f(teslimVar ? QList<std::pair<int, const char*>>{{1, "A"}, {2, "B"}}
                            : QList<std::pair<int, const char*>>{});
        auto w = f.Pencere();
        if (tur >= 0)
            TurSec(*w, tur);
        // A failed check leaves one warning box with only OK and the dialog not accepted.
        w->Button1Click();
        QCOMPARE(f.messages.boxes, QStringList{mesaj});
        QCOMPARE(f.messages.types, QList<DialogType>{DialogType::Warning});
        QCOMPARE(f.messages.lastButtons, DialogButtons{DialogButton::OK});
        QCOMPARE(w->result(), int(QDialog::Rejected));
    }

    // The preselected second delivery kind has id 2, cargo button 1 is type 32 and combo index 2
    // is carrier 602, so td, kt and KN read 2, 32 and 602.
    void confirmTakesTheChoices() {
        Fixture f;
        auto w = f.Pencere();
        TurSec(*w, 1);
        w->kargocombo->setCurrentIndex(2);
        w->Button1Click();
        QVERIFY(f.messages.boxes.isEmpty());
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE(w->td, 2);
        QCOMPARE(w->kt, 32);
        QCOMPARE(w->KN, 602);
    }

    void sendReportsTheServersAnswer_data() {
        QTest::addColumn<bool>("kaydedildi");
        QTest::addColumn<QString>("mesaj");
        QTest::addColumn<DialogType>("tip");
        QTest::newRow("stored") << true << QStringLiteral("Siparişiniz Gönderildi !")
                                << DialogType::Information;
        QTest::newRow("refused") << false << QStringLiteral("Sipariş Göndermede Hata") << DialogType::Error;
    }
    void sendReportsTheServersAnswer() {
        QFETCH(bool, kaydedildi);
        QFETCH(QString, mesaj);
        QFETCH(DialogType, tip);
        Fixture f;
        f.kaydedildi = kaydedildi;
        Cart cart(f.bagc, f.sbilgi);
        DialogScript dialogs;
        // The runner plays the user in the window SiparisOnayla opens: type 31 takes carrier 501
        // by itself, the note is typed and the order confirmed; the result it returns stands for
        // the dialog's answer.
        dialogs.runner = [](QDialog& d) {
            auto& w = static_cast<TONAYSIP&>(d);
            TurSec(w, 0);
            w.aciklamagir->setPlainText(QStringLiteral("Öğleden önce"));
            w.Button1Click();
            return d.result();
        };
        SiparisOnayla(cart, nullptr, QString(), QStringLiteral("10,00"));
        QCOMPARE(dialogs.titles, QStringList{QStringLiteral("Sipariş Onay")});
        const QList<QJsonArray> calls = f.Calls(QStringLiteral("SiparisKaydet"));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0][0].toObject().value(QStringLiteral("type")).toString(),
                 QStringLiteral("baglantiu.TSonucBilgisi"));
        // The first parameter is the marshalled result record; after it, in order: CARINO 7,
        // delivery id 2 from the preselected second kind, cargo type 31, the note, Sirano 44 and
        // carrier 501.
        QCOMPARE(calls[0].toVariantList().mid(1),
                 (QJsonArray{7, 2, 31, QStringLiteral("Öğleden önce"), 44, 501}).toVariantList());
        QCOMPARE(f.messages.boxes, QStringList{mesaj});
        QCOMPARE(f.messages.types, QList<DialogType>{tip});
        // Only a stored order empties the cart, so only then is it reloaded.
        QCOMPARE(f.Calls(QStringLiteral("SepetVer2")).size(), kaydedildi ? 1 : 0);
    }

    void cancelledWindowSendsNothing() {
        Fixture f;
        Cart cart(f.bagc, f.sbilgi);
        DialogScript dialogs; // answers Rejected
        SiparisOnayla(cart, nullptr, QString(), QStringLiteral("10,00"));
        // The window still opened once; only its rejection keeps the order from being sent and any
        // box from showing.
        QCOMPARE(dialogs.titles.size(), 1);
        QVERIFY(f.Calls(QStringLiteral("SiparisKaydet")).isEmpty());
        QVERIFY(f.messages.boxes.isEmpty());
    }
};

QTEST_MAIN(TestSiparisOnay)
#include "tst_siparisonay.moc"
