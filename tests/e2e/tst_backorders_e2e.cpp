// End to end: a manager signed in to the demo server opens a dealer's
// backorders the way the customer selection does, changes one line's open
// quantity, another line's price and discount, closes a third line, and the
// server's own lists show each change; the "Bakiyeler" tab makes a new window
// on every visit and frees it on leaving; "Raporlar" shows the orders
// received grouped by salesperson, every group collapsed with its footer.
#include "TestServer.h"
#include "app/TForm1.h"
#include "client/catalogue/CatalogueFixture.h"
#include "client/common/SeamFixtures.h"
#include "client/remote/RecordingMessages.h"
#include "common/Deployment.h"
#include "kit/DataGrid.h"
#include "remote/ResultLoading.h"
#include "remote/TServerMethods1Client.h"
#include "sales/Tbakiyedegistir.h"
#include "sales/Tbakiyesiparisler.h"
#include "sales/Tfiyatdegistir.h"
#include "sales/Traporform.h"
#include "sales/Tseccari.h"
#include "signin/Tgirisform.h"
#include "support/ScopedDeployment.h"
#include <QAction>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace nervalo;
using namespace nervalo::testing;

namespace {
constexpr int kBayi = 1; // the demo dealer's current account

void ClickTab(TForm1& w, const char* sheet) {
    QTabWidget* tabs = w.pageControl();
    const int i = tabs->indexOf(tabs->findChild<QWidget*>(QLatin1String(sheet)));
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
}

// One order line as the server lists it now.
struct Line {
    double miktar = -1;
    double teslimEdilen = -1;
    double kalan = -1;
    double birimFiyat = -1;
    double oran = -1;
};

// Every order line of the dealer by SIRANO, read over a connection of its
// own: the server's state, not what a window shows.
QMap<int, Line> ServerLines(const RemoteConnection& bagc, const char* method) {
    const std::unique_ptr<RemoteConnection> own = bagc.Clone();
    own->Open();
    TServerMethods1Client proxy(*own);
    TableReader* reader =
        QByteArray(method) == "BakiyelerVer2" ? proxy.BakiyelerVer2(kBayi) : proxy.TumSiparislerVer(kBayi, 0);
    ClientDataSet ds;
    CopyReader(*reader, ds);
    own->Close();
    QMap<int, Line> lines;
    const auto f = [&ds](const char* name) { return ds.FieldByName(QLatin1String(name)).AsFloat(); };
    for (ds.First(); !ds.Eof(); ds.Next())
        lines.insert(ds.FieldByName(QStringLiteral("SIRANO")).AsInteger(),
                     {f("MIKTAR"), f("TESLIMEDILEN"), f("KALAN"), f("BIRIMFIYAT"), f("INDIRIMORANI1")});
    return lines;
}

// Focuses the grid row of line `sirano` with a click and opens the grid's
// popup menu on it with the right mouse button, as the user does; then
// clicks `item`.
bool ChooseFromPopup(Tbakiyesiparisler& w, int sirano, QAction* item) {
    DataGrid& grid = *w.cxGrid1;
    const int row = GridRowOf(grid, QStringLiteral("SIRANO"), sirano);
    if (row < 0)
        return false;
    QTableView* view = grid.View();
    const QRect cell =
        view->visualRect(grid.Model().index(row, grid.ColumnOfField(QStringLiteral("BARKOD"))));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QContextMenuEvent menu(QContextMenuEvent::Mouse, cell.center(),
                           view->viewport()->mapToGlobal(cell.center()));
    QCoreApplication::sendEvent(view->viewport(), &menu);
    if (!QTest::qWaitFor([&] { return w.popbakiye->isVisible(); }, 5000))
        return false;
    QTest::mouseClick(w.popbakiye, Qt::LeftButton, {}, w.popbakiye->actionGeometry(item).center());
    return true;
}
} // namespace

class TestBackordersE2E final : public QObject {
    Q_OBJECT
    QTemporaryDir config_;

private Q_SLOTS:
    void initTestCase() {
        Q_INIT_RESOURCE(nervalo);
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    }

    void managerChangesADealersBackorders() {
        TestServer server;
        QVERIFY(server.start());
        const ScopedDeployment deployment(server.host(), server.port());
        FakeMachine machine;
        FakeMachine::WithSerial(machine, QStringLiteral("demo-mudur")); // the manager's workstation
        RecordingMessages messages;
        ExitRecorder exit;
        DialogScript dialogs;

        // The lines to change, chosen once the window shows them.
        int adetSatiri = -1;
        int fiyatSatiri = -1;
        int silinenSatir = -1;
        QStringList toplamlar; // "Genel Toplam" after each reload
        dialogs.runner = [&](QDialog& d) -> int {
            d.show();
            if (auto* giris = qobject_cast<Tgirisform*>(&d)) {
                return SignInAs(*giris, QStringLiteral("mudur"));
            }
            if (auto* secim = qobject_cast<Tseccari*>(&d)) {
                // Signing in, a manager chooses a customer: every customer
                // listed, the first one taken. Its backorders are opened below
                // for the demo dealer, as the selection's menu does.
                QTest::keyClick(secim->NEdit1, Qt::Key_Return);
                if (secim->cxGrid1->RowCount() < 1)
                    return int(QDialog::Rejected);
                return PressAndWait(d, secim->findChild<QPushButton*>(QStringLiteral("Sec")));
            }
            if (auto* adet = qobject_cast<Tbakiyedegistir*>(&d)) {
                adet->adet->setFocus();
                adet->adet->selectAll();
                Type(adet->adet, QStringLiteral("7"));
                QTest::keyClick(adet->adet, Qt::Key_Return);
                return d.result();
            }
            if (auto* fiyat = qobject_cast<Tfiyatdegistir*>(&d)) {
                for (auto [box, text] : {std::pair{fiyat->_fiyat, QStringLiteral("123,45")},
                                         std::pair{fiyat->_iskonto, QStringLiteral("12,5")}}) {
                    box->setFocus();
                    box->selectAll();
                    Type(box->Edit(), text);
                }
                return PressAndWait(d, d.findChild<QPushButton*>(QStringLiteral("Degistir")));
            }
            auto* w = qobject_cast<Tbakiyesiparisler*>(&d);
            if (!w)
                return int(QDialog::Rejected);
            if (!QTest::qWaitFor([w] { return !w->Yukleniyor() && w->cxGrid1->RowCount() >= 3; }, 30000))
                return int(QDialog::Rejected);
            const auto sirano = [w](int row) {
                return w->cxGrid1->Model()
                    .data(w->cxGrid1->Model().index(row, w->cxGrid1->ColumnOfField(QStringLiteral("SIRANO"))),
                          DataGridModel::ValueRole)
                    .toInt();
            };
            adetSatiri = sirano(0);
            fiyatSatiri = sirano(1);
            silinenSatir = sirano(2);
            const auto reloaded = [&toplamlar, w] { toplamlar << w->geneltoplaml->text(); };
            // Each change reloads the list; the messages say when.
            if (!ChooseFromPopup(*w, adetSatiri, w->bakiyeDegistir) ||
                !QTest::qWaitFor(
                    [&] { return messages.boxes.contains(QStringLiteral("Bakiye Değiştirildi !")); }, 30000))
                return int(QDialog::Rejected);
            reloaded();
            if (!w->fiyatDegistir->isVisible() || !ChooseFromPopup(*w, fiyatSatiri, w->fiyatDegistir) ||
                !QTest::qWaitFor(
                    [&] { return messages.boxes.contains(QStringLiteral("Fiyat Değiştirildi !")); }, 30000))
                return int(QDialog::Rejected);
            reloaded();
            messages.answer = DialogButton::Yes; // "Hayır" is preselected
            const int before = w->cxGrid1->RowCount();
            if (!ChooseFromPopup(*w, silinenSatir, w->bakiyeSil) ||
                !QTest::qWaitFor([&] { return !w->Yukleniyor() && w->cxGrid1->RowCount() == before - 1; },
                                 30000))
                return int(QDialog::Rejected);
            reloaded();
            messages.answer = DialogButton::None;
            return int(QDialog::Accepted);
        };

        TForm1 w;
        QVERIFY2(w.FormCreate(), qPrintable(messages.boxes.join(QChar('|'))));
        w.resize(1350, 652);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.sbilgi().MusteriTipi(), 2);

        // As the customer selection does for the chosen dealer.
        const QMap<int, Line> once = ServerLines(w.bagc(), "BakiyelerVer2");
        TSonucBilgisi secilen;
        secilen.Kopyala(w.sbilgi());
        secilen.SetCARINO(kBayi);
        BakiyeleriniGoster(w.bagc(), secilen, &w);
        QVERIFY2(toplamlar.size() == 3, qPrintable(messages.boxes.join(QChar('|'))));
        QCOMPARE(dialogs.names.count(QStringLiteral("bakiyedegistir")), 1);
        QCOMPARE(dialogs.names.count(QStringLiteral("fiyatdegistir")), 1);
        QCOMPARE(messages.boxes,
                 (QStringList{"Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?", "Bakiye Değiştirildi !",
                              "Fiyat Değiştirildi !", "Sipariş Bakiyesini Silmek İstiyor musunuz ?"}));

        const QMap<int, Line> acik = ServerLines(w.bagc(), "BakiyelerVer2");
        const QMap<int, Line> hepsi = ServerLines(w.bagc(), "TumSiparislerVer");
        // The quantity: seven still open, on top of what was delivered.
        QVERIFY(acik.contains(adetSatiri));
        QCOMPARE(acik[adetSatiri].kalan, 7.0);
        QCOMPARE(acik[adetSatiri].miktar, once[adetSatiri].teslimEdilen + 7);
        // The price and the one discount rate.
        QVERIFY(acik.contains(fiyatSatiri));
        QCOMPARE(acik[fiyatSatiri].birimFiyat, 123.45);
        QCOMPARE(acik[fiyatSatiri].oran, 12.5);
        QCOMPARE(acik[fiyatSatiri].miktar, once[fiyatSatiri].miktar);
        // The closed line is no backorder any more; it keeps what was delivered.
        QVERIFY(!acik.contains(silinenSatir));
        QVERIFY(hepsi.contains(silinenSatir));
        QCOMPARE(hepsi[silinenSatir].miktar, once[silinenSatir].teslimEdilen);
        QCOMPARE(acik.size(), once.size() - 1);
        QCOMPARE(exit.count.load(), 0);

        // The tab: a new window on each visit, freed when the tab is left;
        // the current account is the one the selection set.
        w.sbilgi().SetCARINO(kBayi);
        QWidget* sheet = w.pageControl()->findChild<QWidget*>(QStringLiteral("sTabbakiyeler"));
        QList<QPointer<Tbakiyesiparisler>> visits;
        for (int visit = 0; visit < 2; ++visit) {
            ClickTab(w, "sTabbakiyeler");
            QTRY_VERIFY(sheet->findChild<Tbakiyesiparisler*>());
            auto* embedded = sheet->findChild<Tbakiyesiparisler*>();
            QVERIFY(!visits.contains(embedded));
            visits << embedded;
            QVERIFY(embedded->isVisible());
            QVERIFY(!embedded->kapat->isVisible());
            QTRY_COMPARE_WITH_TIMEOUT(embedded->cxGrid1->RowCount(), acik.size(), 30000);
            QCOMPARE(embedded->geometry().size(), sheet->size());
            ClickTab(w, "sstoklistesi");
            QTRY_VERIFY(!visits.last());
            QVERIFY(!sheet->findChild<Tbakiyesiparisler*>());
        }

        // "Raporlar": the received orders of the last half year, by salesperson.
        int gruplar = -1;
        int satirlar = -1;
        QString altToplam;
        int stoklar = -1;
        dialogs.runner = [&](QDialog& d) -> int {
            auto* r = qobject_cast<Traporform*>(&d);
            if (!r)
                return int(QDialog::Rejected);
            d.show();
            r->tarih1->setDate(QDate::currentDate().addDays(-200));
            QTest::mouseClick(r->goster, Qt::LeftButton);
            if (!QTest::qWaitFor([r] { return !r->Yukleniyor() && r->siparisGrid->GroupCount() > 0; }, 30000))
                return int(QDialog::Rejected);
            gruplar = r->siparisGrid->GroupCount();
            satirlar = r->siparisGrid->RowCount();
            altToplam = r->siparisGrid->Model().GroupSummaryText(
                0, r->siparisGrid->ColumnOfField(QStringLiteral("TUTAR")));
            // The other tab's report leaves these groups alone.
            r->sayfalar->setCurrentIndex(1);
            QTest::mouseClick(r->goster, Qt::LeftButton);
            if (!QTest::qWaitFor([r] { return !r->Yukleniyor() && r->stokGrid->RowCount() > 0; }, 30000))
                return int(QDialog::Rejected);
            stoklar = r->stokGrid->RowCount();
            if (r->siparisGrid->GroupCount() != gruplar)
                gruplar = -1;
            return int(QDialog::Accepted);
        };
        QAction* raporlar = w.findChild<QAction*>(QStringLiteral("R1"));
        QVERIFY(raporlar->isVisible());
        raporlar->trigger();
        QVERIFY2(gruplar > 0, qPrintable(messages.boxes.join(QChar('|'))));
        QCOMPARE(satirlar, 2 * gruplar); // a header and a footer row per collapsed group
        QVERIFY2(!altToplam.isEmpty() && altToplam.contains(QLatin1Char(',')), qPrintable(altToplam));
        QVERIFY(stoklar > 0);
        QCOMPARE(exit.count.load(), 0);
    }
};

QTEST_MAIN(TestBackordersE2E)
#include "tst_backorders_e2e.moc"
