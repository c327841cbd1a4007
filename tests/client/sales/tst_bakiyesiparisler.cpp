// The backorder window over a recording transport: its totals, the three
// changes with their confirmations and arguments, the two dialogs, the
// width rule's screen threshold and the entry points' column rules; the
// all-orders window's user-type rules and stock number; the report window
// replacing only the active tab's rows.
#include "client/remote/RecordingMessages.h"
#include "client/remote/RecordingTransport.h"
#include "common/Dialogs.h"
#include "common/ErrorBox.h"
#include "kit/DataGrid.h"
#include "sales/Tbakiyedegistir.h"
#include "sales/Tbakiyesiparisler.h"
#include "sales/Tfiyatdegistir.h"
#include "sales/Traporform.h"
#include "sales/Ttumsiparisler.h"
#include <QAction>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using namespace nervalo;
using namespace nervalo::testing;

namespace {
// One backorder line as the tests supply it; only the amount and the discount differ between
// lines, and Bakiyeler fills every other column with fixed values.
struct Satir {
    double tutar;
    double indirim;
};
} // namespace
// Registers Satir with the meta-type system so QList<Satir> can be a QTest data column; the macro
// has to sit at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Satir)

namespace {
// Wraps a table in the envelope the client reads: a 200 JSON reply whose body holds the table
// under "result" beside an empty "out" object.
HttpReply TabloCevabi(const Table& t) {
    QByteArray json;
    AppendTableJson(json, t);
    HttpReply r;
    r.status = 200;
    r.contentType = "application/json";
    r.body = "{\"result\":" + json + ",\"out\":{}}";
    return r;
}

// Backorder lines: line i has SIRANO 100+i, STOKHAR_NO 200+i, STOK_STOKNO 300+i.
Table Bakiyeler(const QList<Satir>& satirlar) {
    // Columns are added in a fixed order: 0 to 3 are the integers, 4 to 10 the floats and 11
    // BARKOD. The loop below writes by those indexes, so a new column belongs at the end or every
    // index must shift.
    Table t;
    const char* ints[] = {"SIRANO", "STOKHAR_NO", "STOK_STOKNO", "IDNO"};
    for (const char* n : ints)
        t.addColumn(QLatin1String(n), ColumnType::Int);
    for (const char* n :
         {"TUTAR", "INDIRIMTUTAR", "MIKTAR", "KALAN", "TESLIMEDILEN", "BIRIMFIYAT", "INDIRIMORANI1"})
        t.addColumn(QLatin1String(n), ColumnType::Float);
    t.addColumn(QStringLiteral("BARKOD"), ColumnType::Text);
    for (int i = 0; i < satirlar.size(); ++i) {
        t.column(0).appendInt(100 + i);
        t.column(1).appendInt(200 + i);
        t.column(2).appendInt(300 + i);
        t.column(3).appendInt(7);
        t.column(4).appendDouble(satirlar[i].tutar);
        t.column(5).appendDouble(satirlar[i].indirim);
        t.column(6).appendDouble(5);
        t.column(7).appendDouble(3);
        t.column(8).appendDouble(2);
        t.column(9).appendDouble(12.5);
        t.column(10).appendDouble(10);
        t.column(11).appendBytes((QByteArray("B") + QByteArray::number(i)).toStdString());
    }
    return t;
}

// Builds the backorder window over a recording connection. Its list call is answered with the
// given lines and every other call with a canned reply, and the window loads once, so each test
// starts with one BakiyelerVer2 call already logged.
struct Fixture {
    explicit Fixture(QList<Satir> satirlar = {{10, 1}}, int musteriTipi = 2)
        : log(std::make_shared<RecordingLog>()), bagim(RecordingFactory(log)) {
        // The lines are captured by value because the answer runs again on every reload after a
        // change, long after the constructor's argument is gone.
        log->answer = [satirlar](const QString& method) {
            if (method == QLatin1String("BakiyelerVer2"))
                return TabloCevabi(Bakiyeler(satirlar));
            return CannedReply(method);
        };
        bagim.SetParam(QStringLiteral("HostName"), QStringLiteral("sunucu"));
        bilgi.SetCARINO(42);
        bilgi.SetMusteriTipi(musteriTipi);
        // The hook captures this, so the destructor removes it; without that, an error raised
        // after the fixture is gone would write into a destroyed list.
        SetDefaultErrorBox([this](const QString& t) { errors << t; });
        w = std::make_unique<Tbakiyesiparisler>(bagim, bilgi);
        // A fixed 1600-pixel screen keeps the width rule independent of the machine's real screen;
        // widthRuleThreshold sets its own size.
        w->ekranBoyu = [] { return QSize(1600, 900); };
        w->KolonlariAyarla(BakiyeGirisi::Sekme);
        Yukle();
    }
    ~Fixture() {
        SetDefaultErrorBox(nullptr);
        SetDialogRunner(nullptr);
    }
    // Loading ends asynchronously. QTRY_VERIFY keeps the event loop running until the window
    // reports it is done, or fails the test at the default timeout.
    void Yukle() {
        w->BakiyeAlalim();
        QTRY_VERIFY(!w->Yukleniyor());
    }
    // Returns the params array of every request to the method, oldest first; matching on "/method"
    // keeps a method whose name is the tail of another's from being counted.
    QList<QJsonArray> Calls(const QString& method) const {
        QList<QJsonArray> calls;
        for (const RecordedRequest& r : log->requests)
            if (r.path.endsWith(QLatin1Char('/') + method))
                calls << r.body.value(QStringLiteral("params")).toArray();
        return calls;
    }
    // The order matches the etiketler column of totals_data.
    QStringList Toplamlar() const {
        return {w->toplaml->text(), w->indiriml->text(), w->aratoplaml->text(), w->vergil->text(),
                w->geneltoplaml->text()};
    }

    std::shared_ptr<RecordingLog> log;
    RemoteConnection bagim;
    TSonucBilgisi bilgi;
    RecordingMessages messages;
    QStringList errors;
    // Declared last, so it is destroyed first, before the connection and record passed to its
    // constructor.
    std::unique_ptr<Tbakiyesiparisler> w;
};
} // namespace

class TestBakiyeSiparisler final : public QObject {
    Q_OBJECT
private slots:
    // The Turkish locale makes the labels use '.' for thousands and ',' for decimals, as in
    // "1.000,00".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void totals_data() {
        QTest::addColumn<QList<Satir>>("satirlar");
        QTest::addColumn<QStringList>("etiketler"); // Toplam, İndirim, Ara Toplam, Vergi, Genel Toplam
        QTest::newRow("no backorders")
            << QList<Satir>{} << QStringList{"0,00", "0,00", "0,00", "0,00", "00,00"};
        // The total is 80 + 40 = 120 and the discount 10 + 10 = 20, leaving 100 net; 20 % of 100
        // is 20 tax, and 100 + 20 = 120 grand total.
        QTest::newRow("VAT 20 % of the net") << QList<Satir>{{80, 10}, {40, 10}}
                                             << QStringList{"120,00", "20,00", "100,00", "20,00", "120,00"};
        // Rounded after every addition: 0.004 three times stays 0 (once: 0.01).
        QTest::newRow("rounded per step") << QList<Satir>{{0.004, 0}, {0.004, 0}, {0.004, 0}}
                                          << QStringList{"0,00", "0,00", "0,00", "0,00", "00,00"};
        // Each 0.005 rounds up to 0.01 before it is added, so the two give 0,02, where rounding
        // their summed 0.01 once would give 0,01.
        QTest::newRow("halves away from zero")
            << QList<Satir>{{0.005, 0}, {0.005, 0}} << QStringList{"0,02", "0,00", "0,02", "0,00", "00,02"};
        // 1000 with no discount gives 200 tax at 20 % and 1.200,00 in all, with the thousands dot.
        QTest::newRow("thousands") << QList<Satir>{{1000, 0}}
                                   << QStringList{"1.000,00", "0,00", "1.000,00", "200,00", "1.200,00"};
    }
    // Besides the labels, the load must send one BakiyelerVer2 call whose only argument is the
    // record's customer number 42, and show one grid row per line.
    void totals() {
        QFETCH(QList<Satir>, satirlar);
        QFETCH(QStringList, etiketler);
        Fixture f(satirlar);
        QCOMPARE(f.Toplamlar(), etiketler);
        QCOMPARE(f.Calls(QStringLiteral("BakiyelerVer2")), QList<QJsonArray>{QJsonArray{42}});
        QCOMPARE(f.w->cxGrid1->RowCount(), int(satirlar.size()));
        QVERIFY(f.errors.isEmpty());
    }

    // The confirmation preselects No. Answering No sends no BakiyeDuzenle and no reload, so the
    // fixture's load stays the only list call.
    void deleteAnsweredNoSendsNothing() {
        Fixture f;
        f.messages.answer = DialogButton::No;
        f.w->BakiyeSil();
        QCOMPARE(f.messages.boxes,
                 QStringList{QStringLiteral("Sipariş Bakiyesini Silmek İstiyor musunuz ?")});
        QCOMPARE(f.messages.lastPreselected, DialogButton::No);
        QVERIFY(f.Calls(QStringLiteral("BakiyeDuzenle")).isEmpty());
        QCOMPARE(f.Calls(QStringLiteral("BakiyelerVer2")).size(), 1);
    }

    // What each change sends after the login record, and the message after the reload.
    void changeArguments_data() {
        QTest::addColumn<QString>("islem");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonArray>("args");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("Bakiyeyi Sil") << "sil"
                                      << "BakiyeDuzenle" << QJsonArray{301, 101, 201, 5, 3, "B1"}
                                      << QStringList{"Sipariş Bakiyesini Silmek İstiyor musunuz ?"};
        // The dialog's quantity 4 fills both places where the delete sends 5 and 3; a confirmation
        // comes before the call and a message after it.
        QTest::newRow("Bakiye Değiştir")
            << "bakiye"
            << "BakiyeDegistir" << QJsonArray{301, 101, 201, 4, 4, "B1"}
            << QStringList{"Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?", "Bakiye Değiştirildi !"};
        // The price change asks nothing first. It sends 0 where the others send the stock number,
        // then MIKTAR twice, and the dialog's new price and rate last.
        QTest::newRow("Fiyat Değiştir")
            << "fiyat"
            << "BakiyeFiyatDegistir" << QJsonArray{0, 101, 201, 5, 5, "B1", 15.75, 25}
            << QStringList{"Fiyat Değiştirildi !"};
    }
    void changeArguments() {
        QFETCH(QString, islem);
        QFETCH(QString, method);
        QFETCH(QJsonArray, args);
        QFETCH(QStringList, boxes);
        Fixture f({{10, 1}, {20, 2}});
        // Only the delete switches to Yes below, since its box preselects No.
        f.messages.answer = DialogButton::None; // the preselected button
        f.w->cxGrid1->SetFocusedRow(1);
        // The price dialog's starting values: the focused line's price and first rate.
        QList<double> onceki;
        // Stands in for running each dialog. It sets the quantity to 4, or records the price
        // dialog's starting values and sets 15.75 and 25, then accepts.
        SetDialogRunner([&onceki](QDialog& d) {
            if (auto* b = qobject_cast<Tbakiyedegistir*>(&d))
                b->adet->setValue(4);
            if (auto* p = qobject_cast<Tfiyatdegistir*>(&d)) {
                onceki = {p->Fiyat(), p->Iskonto()};
                p->_fiyat->setValue(15.75);
                p->_iskonto->setValue(25);
            }
            return int(QDialog::Accepted);
        });
        if (islem == QLatin1String("sil")) {
            f.messages.answer = DialogButton::Yes;
            f.w->bakiyeSil->trigger();
        } else if (islem == QLatin1String("bakiye")) {
            f.w->bakiyeDegistir->trigger();
        } else {
            f.w->fiyatDegistir->trigger();
        }
        // Every change reloads, so a second list call shows the change went through. Waiting for
        // that load to end lets the message that follows it appear before boxes is read.
        QTRY_COMPARE(f.Calls(QStringLiteral("BakiyelerVer2")).size(), 2);
        QTRY_VERIFY(!f.w->Yukleniyor());
        const QList<QJsonArray> calls = f.Calls(method);
        QCOMPARE(calls.size(), 1);
        QJsonArray sent = calls.first();
        // The first argument is the login record as a JSON object; toInt(-1) makes a missing
        // FCARINO fail instead of reading as 0.
        QCOMPARE(sent.first()
                     .toObject()
                     .value(QStringLiteral("fields"))
                     .toObject()
                     .value(QStringLiteral("FCARINO"))
                     .toInt(-1),
                 42);
        // With the record removed, the rest compares directly with the row's expected arguments.
        sent.removeFirst();
        QCOMPARE(sent, args);
        QCOMPARE(f.messages.boxes, boxes);
        if (islem == QLatin1String("fiyat"))
            QCOMPARE(onceki, (QList<double>{12.5, 10.0}));
    }

    // Rejected dialogs stop both changes: nothing is sent and nothing reloads beyond the fixture's
    // load.
    void cancelledDialogSendsNothing() {
        Fixture f;
        SetDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
        f.w->YeniBakiyeGonder();
        f.w->YeniFiyatGonder();
        QVERIFY(f.Calls(QStringLiteral("BakiyeDegistir")).isEmpty());
        QVERIFY(f.Calls(QStringLiteral("BakiyeFiyatDegistir")).isEmpty());
        QCOMPARE(f.Calls(QStringLiteral("BakiyelerVer2")).size(), 1);
    }

    void netPrice_data() {
        QTest::addColumn<double>("fiyat");
        QTest::addColumn<double>("oran");
        QTest::addColumn<double>("net");
        // Expected net prices: 200 less 12.5 % is 200 - 25 = 175, a rate of 100 leaves 0, and a
        // negative rate counts as no discount.
        QTest::newRow("rate 0") << 100.0 << 0.0 << 100.0;
        QTest::newRow("negative rate") << 100.0 << -5.0 << 100.0;
        QTest::newRow("rate 100") << 80.0 << 100.0 << 0.0;
        QTest::newRow("rate 12.5") << 200.0 << 12.5 << 175.0;
    }
    void netPrice() {
        QFETCH(double, fiyat);
        QFETCH(double, oran);
        QFETCH(double, net);
        QCOMPARE(NetFiyat(fiyat, oran), net);
    }

    // The net label reads "Net Fiyat:" until a key is released in the rate box. Typing 10 over the
    // selected rate gives 1234.5 × 0.9 = 1111.05 net and 1111.05 × 1.2 = 1333.26 with tax.
    void priceDialogLabelsOnKeyRelease() {
        Tfiyatdegistir d(1234.5, 0);
        QCOMPARE(d.LBLNET->text(), QStringLiteral("Net Fiyat:"));
        QCOMPARE(d._fiyat->Edit()->text(), QStringLiteral("1.234,50 TL"));
        d._iskonto->Edit()->selectAll();
        QTest::keyClick(d._iskonto->Edit(), Qt::Key_1);
        QTest::keyClick(d._iskonto->Edit(), Qt::Key_0);
        QCOMPARE(d.LBLNET->text(), QStringLiteral("1.111,05"));
        QCOMPARE(d.LABELKDV->text(), QStringLiteral("1.333,26"));
    }

    void quantityDialog() {
        // The quantity starts at 1, and Adet keeps it within 1 to 1000, so 0 reads as 1 and 1001
        // as 1000. Passing true to the constructor hides eldeki; passing false shows it.
        Tbakiyedegistir d({QStringLiteral("B1"), {}, {}, {}, {}, 5, 2, 3, QStringLiteral("17")}, true);
        QCOMPARE(d.Adet(), 1);
        QVERIFY(!d.eldeki->isVisibleTo(&d));
        d.adet->setValue(0);
        QCOMPARE(d.Adet(), 1);
        d.adet->setValue(1001);
        QCOMPARE(d.Adet(), 1000);
        // The dialog is shown so that Return reaches the spin box and accepts the dialog.
        d.show();
        QTest::keyClick(d.adet, Qt::Key_Return);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        Tbakiyedegistir gorunur({}, false);
        QVERIFY(gorunur.eldeki->isVisibleTo(&gorunur));
    }

    void widthRuleThreshold_data() {
        QTest::addColumn<int>("ekran");
        QTest::addColumn<bool>("agirlikli");
        // A screen 1152 pixels wide still gets best-fit widths; one pixel more switches to
        // weighted widths.
        QTest::newRow("1152: best fit") << 1152 << false;
        QTest::newRow("1153: weights") << 1153 << true;
    }
    void widthRuleThreshold() {
        QFETCH(int, ekran);
        QFETCH(bool, agirlikli);
        Fixture f;
        // Only the width differs between the rows; the grid is sized to 1000 so the unit can be
        // worked out below.
        f.w->ekranBoyu = [ekran] { return QSize(ekran, 800); };
        f.w->cxGrid1->resize(1000, 300);
        f.w->BakiyeGridAyarla();
        DataGrid& g = *f.w->cxGrid1;
        int sum = 0;
        for (int c = 0; c < g.ColumnCount(); ++c)
            if (g.Column(c).visible)
                sum += g.Column(c).tag;
        // The weighted rule divides the grid width less 30 by the sum of the visible columns'
        // tags. A tag sum of 97, for example, gives (1000 - 30) / 97 = 10, and STOKADI at three
        // units gets 30.
        const int unit = (1000 - 30) / sum;
        const int stok = g.ColumnOfField(QStringLiteral("STOKADI"));
        QCOMPARE(g.ColumnWidth(stok) == 3 * unit, agirlikli);
    }

    // Columns per entry point and user type: İlk Fiyat, Eldeki, the two
    // order quantities, DURUM, and the popup item "Fiyat Değiştir".
    void entryPointColumns_data() {
        QTest::addColumn<int>("giris");
        QTest::addColumn<int>("tip");
        QTest::addColumn<QString>("gorunen"); // I E A V D F: shown or '-'
        // The letters stand for ILKFIYAT, ELDEKI, ALINANSIPARIS, VERILENSIPARIS, DURUM and the
        // Fiyat Değiştir action, with '-' where hidden; type 3 sees none of them.
        QTest::newRow("selection, 1") << int(BakiyeGirisi::CariSecimi) << 1 << "-EAVD-";
        QTest::newRow("selection, 2") << int(BakiyeGirisi::CariSecimi) << 2 << "IEAVDF";
        QTest::newRow("tab, 0") << int(BakiyeGirisi::Sekme) << 0 << "----D-";
        QTest::newRow("tab, 1") << int(BakiyeGirisi::Sekme) << 1 << "-EAVD-";
        QTest::newRow("tab, 2") << int(BakiyeGirisi::Sekme) << 2 << "IEAVDF";
        QTest::newRow("tab, 3") << int(BakiyeGirisi::Sekme) << 3 << "------";
        QTest::newRow("previous orders, 1") << int(BakiyeGirisi::OncekiSiparisler) << 1 << "-E--D-";
        QTest::newRow("previous orders, 2") << int(BakiyeGirisi::OncekiSiparisler) << 2 << "IE--DF";
        QTest::newRow("previous orders, 3") << int(BakiyeGirisi::OncekiSiparisler) << 3 << "------";
    }
    // No fixture is used: this window is never loaded, and only its column rules are read.
    void entryPointColumns() {
        QFETCH(int, giris);
        QFETCH(int, tip);
        QFETCH(QString, gorunen);
        RemoteConnection bagim;
        TSonucBilgisi bilgi;
        bilgi.SetMusteriTipi(tip);
        Tbakiyesiparisler w(bagim, bilgi);
        w.KolonlariAyarla(BakiyeGirisi(giris));
        QString seen;
        const char* fields[] = {"ILKFIYAT", "ELDEKI", "ALINANSIPARIS", "VERILENSIPARIS", "DURUM"};
        for (int i = 0; i < 5; ++i) {
            const int c = w.cxGrid1->ColumnOfField(QLatin1String(fields[i]));
            const bool on = w.cxGrid1->Column(c).visible;
            // A column is offered in the chooser exactly when it is visible.
            QCOMPARE(w.cxGrid1->Column(c).inChooser, on);
            seen += on ? QLatin1Char("IEAVD"[i]) : QLatin1Char('-');
        }
        // QAction::isVisible reads the action's own visible flag, so the check works without
        // opening the popup.
        seen += w.fiyatDegistir->isVisible() ? QLatin1Char('F') : QLatin1Char('-');
        QCOMPARE(seen, gorunen);
    }

    void allOrdersColumnsAndStockNumber_data() {
        QTest::addColumn<int>("tip");
        QTest::addColumn<bool>("eldeki");
        QTest::addColumn<bool>("durum");
        // Dealers do not see ELDEKI, types 1 and 2 see both columns and type 3 sees neither;
        // INDIRIMORANI1 is visible for every type, and there is no INDIRIMYAZI column.
        QTest::newRow("dealer") << 0 << false << true;
        QTest::newRow("representative") << 1 << true << true;
        QTest::newRow("manager") << 2 << true << true;
        QTest::newRow("type 3") << 3 << false << false;
    }
    void allOrdersColumnsAndStockNumber() {
        QFETCH(int, tip);
        QFETCH(bool, eldeki);
        QFETCH(bool, durum);
        auto log = std::make_shared<RecordingLog>();
        RemoteConnection bagc(RecordingFactory(log));
        bagc.SetParam(QStringLiteral("HostName"), QStringLiteral("sunucu"));
        QStringList errors;
        SetDefaultErrorBox([&errors](const QString& t) { errors << t; });
        TSonucBilgisi bilgi;
        bilgi.SetCARINO(9);
        bilgi.SetMusteriTipi(tip);
        // The third argument is the stock number; loading sends it after the customer number, as
        // params [9, 812].
        Ttumsiparisler w(bagc, bilgi, 812);
        w.KolonlariAyarla();
        const auto visible = [&w](const char* f) {
            return w.cxGrid1->Column(w.cxGrid1->ColumnOfField(QLatin1String(f))).visible;
        };
        QCOMPARE(visible("ELDEKI"), eldeki);
        QCOMPARE(visible("DURUM"), durum);
        QVERIFY(visible("INDIRIMORANI1"));
        QCOMPARE(w.cxGrid1->ColumnOfField(QStringLiteral("INDIRIMYAZI")), -1);
        w.Getir();
        QTRY_VERIFY(!w.Yukleniyor());
        QCOMPARE(log->requests.size(), std::size_t(1));
        QCOMPARE(log->requests[0].body.value(QStringLiteral("params")).toArray(), (QJsonArray{9, 812}));
        // The hook captures the local list, so it is removed before the list goes out of scope.
        SetDefaultErrorBox(nullptr);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('|'))));
    }

    // Each reply is one row longer than the last, so a grid's row count tells which call filled
    // it. The first tab holds 1 row after the first call and the second tab gets 2, then 3. The
    // first tab keeps its 1 until it is shown again and gets 4.
    void reportShowReplacesOnlyTheActiveTab() {
        auto log = std::make_shared<RecordingLog>();
        int n = 0;
        log->answer = [&n](const QString& method) {
            Table t;
            t.addColumn(QStringLiteral("SATICIADI"), ColumnType::Text);
            t.addColumn(QStringLiteral("TUTAR"), ColumnType::Float);
            ++n;
            for (int i = 0; i < n; ++i) {
                // Names alternate ALİ, AYŞE, so the last four rows split into two groups of two.
                t.column(0).appendBytes(i % 2 ? "AYŞE" : "ALİ");
                t.column(1).appendDouble(10);
            }
            Q_UNUSED(method);
            return TabloCevabi(t);
        };
        RemoteConnection bagc(RecordingFactory(log));
        bagc.SetParam(QStringLiteral("HostName"), QStringLiteral("sunucu"));
        QStringList errors;
        SetDefaultErrorBox([&errors](const QString& t) { errors << t; });
        TSonucBilgisi bilgi;
        bilgi.SetMusteriTipi(2);
        Traporform w(bagc, bilgi);
        w.Goster();
        QTRY_VERIFY(!w.Yukleniyor());
        w.sayfalar->setCurrentIndex(1);
        w.Goster();
        QTRY_VERIFY(!w.Yukleniyor());
        w.Goster();
        QTRY_VERIFY(!w.Yukleniyor());
        QCOMPARE(w.siparis().RecordCount(), 1);
        QCOMPARE(w.stok().RecordCount(), 3);
        QStringList methods;
        for (const RecordedRequest& r : log->requests)
            methods << r.path.section(QLatin1Char('/'), -1);
        // The first tab asks for RaporAlinanSiparisler and the second for
        // RaporEnCokSatilanStoklar.
        QCOMPARE(methods, (QStringList{"RaporAlinanSiparisler", "RaporEnCokSatilanStoklar",
                                       "RaporEnCokSatilanStoklar"}));
        // Grouped by salesperson, collapsed, with the group footers.
        w.sayfalar->setCurrentIndex(0);
        w.Goster();
        QTRY_VERIFY(!w.Yukleniyor());
        // Two groups of two rows at 10 each give group 1 a TUTAR footer of 20,00.
        QCOMPARE(w.siparisGrid->GroupCount(), 2);
        QCOMPARE(w.siparisGrid->RowCount(), 4);
        QCOMPARE(
            w.siparisGrid->Model().GroupSummaryText(1, w.siparisGrid->ColumnOfField(QStringLiteral("TUTAR"))),
            QStringLiteral("20,00"));
        SetDefaultErrorBox(nullptr);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('|'))));
    }
};

QTEST_MAIN(TestBakiyeSiparisler)
#include "tst_bakiyesiparisler.moc"
