// The cart tab over a recording transport: what it sends for selections and
// deletes, what it asks, and the caption and totals after a show.
#include "client/common/SeamFixtures.h"
#include "client/remote/RecordingMessages.h"
#include "client/remote/RecordingTransport.h"
#include "common/ErrorBox.h"
#include "kit/SaveDialog.h"
#include "ordering/Cart.h"
#include "ordering/SepetTab.h"
#include "ordering/Tstokayarinti.h"
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace nervalo;
using namespace nervalo::testing;

namespace {
// One cart line as the server sends it: its row number, its SEC flag and its amount. Packet fills
// the other columns from these.
struct Line {
    int sirano;
    double sec;
    double tutar;
};

// Builds the SepetVer2 answer: an eight-column table wrapped as {"result":…,"out":{}} with status
// 200. Each line gets BARKOD "B" plus its row number, STOKADI "PARCA", no discount, VAT of a fifth
// of its amount and a first discount rate of 10. A line of 100 therefore carries 20 VAT.
HttpReply Packet(const QList<Line>& lines) {
    Table t;
    // Columns first: adding one may move the others.
    t.addColumn(QStringLiteral("SIRANO"), ColumnType::Int);
    t.addColumn(QStringLiteral("SEC"), ColumnType::Float);
    t.addColumn(QStringLiteral("BARKOD"), ColumnType::Text);
    t.addColumn(QStringLiteral("STOKADI"), ColumnType::Text);
    for (const char* name : {"TUTAR", "INDIRIMTUTAR", "VERGITUTARI", "INDIRIMORANI1"})
        t.addColumn(QLatin1String(name), ColumnType::Float);
    Column& sirano = t.column(0);
    Column& sec = t.column(1);
    Column& barkod = t.column(2);
    Column& adi = t.column(3);
    Column& tutar = t.column(4);
    Column& indirim = t.column(5);
    Column& vergi = t.column(6);
    Column& oran = t.column(7);
    for (const Line& l : lines) {
        sirano.appendInt(l.sirano);
        sec.appendDouble(l.sec);
        // The delete test later expects "B6-PARCA", which is the BARKOD and STOKADI of row 6
        // joined.
        barkod.appendBytes("B" + std::to_string(l.sirano));
        adi.appendBytes("PARCA");
        tutar.appendDouble(l.tutar);
        indirim.appendDouble(0);
        vergi.appendDouble(l.tutar / 5);
        // The 10 stored here is what the change flow must send back as ind1, whatever the dialog
        // holds.
        oran.appendDouble(10);
    }
    QByteArray json;
    AppendTableJson(json, t);
    HttpReply r;
    r.status = 200;
    r.contentType = "application/json";
    r.body = "{\"result\":" + json + ",\"out\":{}}";
    return r;
}

// A cart tab in a page control, over a transport that answers SepetVer2 with
// `lines` and everything else with its canned reply.
struct Fixture {
    // Members are built in declaration order. log exists before bagc is made from it, and bagc and
    // sbilgi exist before cart.
    explicit Fixture(QList<Line> lines) : log(std::make_shared<RecordingLog>()), bagc(RecordingFactory(log)) {
        // lines is captured by value, so the answer stays valid after the constructor returns.
        log->answer = [lines](const QString& method) {
            return method == QLatin1String("SepetVer2") ? Packet(lines) : CannedReply(method);
        };
        bagc.SetParam(QStringLiteral("HostName"), QStringLiteral("sunucu"));
        // CARINO 7 is the carino the change flow is expected to send.
        sbilgi.SetCARINO(7);
        // pages owns the sheet once it is added, and the tab is the sheet's child, so both go with
        // pages. The tab text of page 0 is the caption the tests read.
        auto* sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("ssepet"));
        pages.addTab(sheet, QStringLiteral("Sepet"));
        site = std::make_unique<PageSite>(&pages, sheet);
        SepetSekmesiBaglami baglam;
        // Records the order's warning and total text instead of sending, so a test can see whether
        // an order was sent at all.
        baglam.siparisGonder = [this](const QString& uyari, const QString& toplam) {
            sent << uyari << toplam;
        };
        tab = new SepetTab(cart, *site, baglam, sheet);
        tab->resize(1200, 600);
    }
    // The requests of `method`, their params.
    QList<QJsonArray> Calls(const QString& method) const {
        // Matches on the path's last segment, in request order, and keeps only the params array of
        // each body.
        QList<QJsonArray> calls;
        for (const RecordedRequest& r : log->requests)
            if (r.path.endsWith(QLatin1Char('/') + method))
                calls << r.body.value(QStringLiteral("params")).toArray();
        return calls;
    }
    void Load() {
        // Loads the cart, then forgets the requests of that load so that each test counts only
        // what its own action sends.
        cart.SepetYenile();
        log->requests.clear();
    }
    QString Label(const char* name) const { return tab->findChild<QLabel*>(QLatin1String(name))->text(); }
    // Sets both the grid's focused row and the view's current cell, because Deitir1Click acts by
    // column. On SEC it toggles the selection, and on BARKOD it opens the change dialog.
    void Focus(int row, const QString& field) {
        tab->grid()->SetFocusedRow(row);
        tab->grid()->View()->setCurrentIndex(
            tab->grid()->View()->model()->index(row, tab->grid()->ColumnOfField(field)));
    }

    // Declared first, so it is built before bagc and destroyed after every other member.
    std::shared_ptr<RecordingLog> log;
    RemoteConnection bagc;
    TSonucBilgisi sbilgi;
    Cart cart{bagc, sbilgi};
    QTabWidget pages;
    std::unique_ptr<PageSite> site;
    SepetTab* tab = nullptr;
    QStringList sent;
    // Tests set its answer before an action that asks, then read back the boxes shown and the
    // preselected button.
    RecordingMessages messages;
};
} // namespace

class TestSepetTab final : public QObject {
    Q_OBJECT
private slots:
    // The expected labels use Turkish number format, so the default locale is set before any test.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void showSetsCaptionAndTotals() {
        // Three lines, two of them at SEC 1. Ara is 100 + 0.5 = 100,50, VAT is 20 + 0.1 = 20,10
        // and Genel is 120,60. The caption counts all three lines, selected or not.
        Fixture f({{1, 1, 100}, {2, 0, 50}, {3, 1, 0.5}});
        f.pages.show();
        f.tab->ssepetShow();
        // QTRY is needed because the show reloads the cart on a worker, and the caption follows
        // only when that reload ends.
        QTRY_COMPARE(f.pages.tabText(0), QStringLiteral("3=Sepet"));
        QCOMPARE(f.Label("aratoplaml"), QStringLiteral("100,50"));
        QCOMPARE(f.Label("vergil"), QStringLiteral("20,10"));
        QCOMPARE(f.Label("geneltoplaml"), QStringLiteral("120,60"));
    }

    // A list's double-click while the cart reloads on a worker does nothing
    // (it would race with the reload); afterwards it works again.
    void listsLeaveTheCartAloneWhileItReloads() {
        Fixture f({{1, 1, 100}});
        {
            // Holding the function returned by Yenileyici keeps Yukleniyor true. The test expects
            // the flag cleared once this block ends.
            const std::function<void()> yenile = f.cart.Yenileyici();
            QVERIFY(f.cart.Yukleniyor());
            // An empty dataset and quantity 5 are enough, because while loading SepeteKoy sends
            // nothing at all.
            SepeteKoy(f.cart, SepetKaynagi::Stok, ClientDataSet(), 5);
            QVERIFY(f.log->requests.empty());
        }
        QVERIFY(!f.cart.Yukleniyor());
        SepeteKoy(f.cart, SepetKaynagi::Stok, ClientDataSet(), 5);
        // Once the reload is over, the same call reaches the server and reloads the cart with one
        // SepetVer2.
        QCOMPARE(f.Calls(QStringLiteral("SepetVer2")).size(), 1);
    }

    void emptyCartCaption() {
        Fixture f({});
        f.pages.show();
        f.tab->ssepetShow();
        // An empty cart shows 0=Sepet, still with a count before the page name.
        QTRY_COMPARE(f.pages.tabText(0), QStringLiteral("0=Sepet"));
        QCOMPARE(f.Label("geneltoplaml"), QStringLiteral("0,00"));
    }

    void toggleWritesOneUpdate_data() {
        QTest::addColumn<double>("sec");
        QTest::addColumn<int>("yeni");
        QTest::newRow("unselected") << 0.0 << 1;
        QTest::newRow("selected") << 1.0 << 0;
        // Any SEC other than 0, here 2, is sent back as 0.
        QTest::newRow("other value counts as selected flag off") << 2.0 << 0;
    }
    void toggleWritesOneUpdate() {
        QFETCH(double, sec);
        QFETCH(int, yeni);
        Fixture f({{11, 0, 10}, {12, sec, 40}});
        f.Load();
        f.Focus(1, QStringLiteral("SEC"));
        f.tab->Deitir1Click();
        const QList<QJsonArray> calls = f.Calls(QStringLiteral("SepetSecimGuncelle"));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0], (QJsonArray{12, yeni}));
        QCOMPARE(f.Label("aratoplaml"), yeni ? QStringLiteral("40,00") : QStringLiteral("0,00"));
    }

    void changeFlowSendsStoredRates() {
        Fixture f({{11, 0, 10}});
        f.Load();
        // On the BARKOD column Deitir1Click opens the change dialog rather than toggling SEC.
        f.Focus(0, QStringLiteral("BARKOD"));
        DialogScript dialogs;
        // The script stands in for the user: it sets quantity 3, types 50 in the first discount
        // box and accepts.
        dialogs.runner = [](QDialog& d) {
            auto& w = static_cast<Tstokayarinti&>(d);
            w.adet->setValue(3);
            w.edindirim[0]->SetValue(50); // typed, never sent
            return int(QDialog::Accepted);
        };
        f.tab->Deitir1Click();
        QCOMPARE(dialogs.titles, QStringList{QStringLiteral("Sepete Ekle")});
        // Changing a line through the dialog sends no selection update, only one SepetGuncelle2.
        QVERIFY(f.Calls(QStringLiteral("SepetSecimGuncelle")).isEmpty());
        const QList<QJsonArray> calls = f.Calls(QStringLiteral("SepetGuncelle2"));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0][1], QJsonValue(7));   // carino
        QCOMPARE(calls[0][2], QJsonValue(0));   // stokno
        QCOMPARE(calls[0][5], QJsonValue(3));   // miktar
        QCOMPARE(calls[0][8], QJsonValue(10));  // ind1 as stored
        QCOMPARE(calls[0][10], QJsonValue(11)); // _sepetsirano
    }

    void selectAllSendsEveryLine_data() {
        QTest::addColumn<bool>("hepsi");
        QTest::newRow("Hepsini Seç") << true;
        QTest::newRow("Seçimleri Kaldır") << false;
    }
    void selectAllSendsEveryLine() {
        QFETCH(bool, hepsi);
        Fixture f({{1, 1, 10}, {2, 1, 20}, {3, 0, 30}});
        f.Load();
        // Button4 selects all and Button5 clears all. Each sends one update per line in row order,
        // even for lines already at that flag, such as rows 1 and 2 when selecting.
        hepsi ? f.tab->Button4Click() : f.tab->Button5Click();
        const int flag = hepsi ? 1 : 0;
        QCOMPARE(f.Calls(QStringLiteral("SepetSecimGuncelle")),
                 (QList<QJsonArray>{{1, flag}, {2, flag}, {3, flag}}));
        // 10 + 20 + 30 = 60,00 when every line is selected.
        QCOMPARE(f.Label("aratoplaml"), hepsi ? QStringLiteral("60,00") : QStringLiteral("0,00"));
    }

    void deleteLineAsksWithNoPreselected_data() {
        QTest::addColumn<DialogButton>("cevap");
        QTest::addColumn<bool>("silinir");
        QTest::newRow("Evet") << DialogButton::Yes << true;
        QTest::newRow("Hayır") << DialogButton::No << false;
        QTest::newRow("closed") << DialogButton::Cancel << false;
    }
    void deleteLineAsksWithNoPreselected() {
        QFETCH(DialogButton, cevap);
        QFETCH(bool, silinir);
        Fixture f({{5, 0, 10}, {6, 0, 20}});
        f.Load();
        f.Focus(1, QStringLiteral("BARKOD"));
        f.messages.answer = cevap;
        f.tab->SatrSil1Click();
        QCOMPARE(f.messages.boxes.value(0), QStringLiteral("Satırı silmek istiyor musunuz "));
        // After a Yes, the last box is the "Satır silindi !" notice with OK preselected. Otherwise
        // the question is the last box, with No preselected.
        QCOMPARE(f.messages.lastPreselected, silinir ? DialogButton::OK : DialogButton::No);
        const QList<QJsonArray> calls = f.Calls(QStringLiteral("SepetSatirSil"));
        QCOMPARE(calls.size(), silinir ? 1 : 0);
        if (silinir) {
            // Params 1 and 2 carry the row number and the BARKOD-STOKADI text of the focused line.
            QCOMPARE(calls[0][1], QJsonValue(6));
            QCOMPARE(calls[0][2], QJsonValue(QStringLiteral("B6-PARCA")));
            QCOMPARE(f.messages.boxes.last(), QStringLiteral("Satır silindi !"));
        }
    }

    void clearCartOnlyOnYes_data() {
        QTest::addColumn<DialogButton>("cevap");
        QTest::addColumn<bool>("silinir");
        QTest::newRow("Evet") << DialogButton::Yes << true;
        QTest::newRow("Hayır") << DialogButton::No << false;
        // Closing the question box counts as No.
        QTest::newRow("closed with the close button") << DialogButton::Cancel << false;
    }
    void clearCartOnlyOnYes() {
        QFETCH(DialogButton, cevap);
        QFETCH(bool, silinir);
        Fixture f({{5, 0, 10}});
        f.Load();
        f.messages.answer = cevap;
        f.tab->HepsiniSil1Click();
        QCOMPARE(f.messages.boxes.value(0), QStringLiteral("Tüm Sepeti Silmek İstiyor musunuz "));
        QCOMPARE(f.Calls(QStringLiteral("SepetHepsiniSil")).size(), silinir ? 1 : 0);
    }

    void clearEmptyCartAsksNothing() {
        Fixture f({});
        // Neither a cart that was never loaded nor a loaded empty one asks anything. The boxes are
        // checked across both clicks.
        f.tab->HepsiniSil1Click(); // never loaded
        f.Load();
        f.tab->HepsiniSil1Click(); // loaded, empty
        QVERIFY(f.messages.boxes.isEmpty());
        QVERIFY(f.log->requests.empty());
    }

    // A server error of a cart action, or an export that cannot be written,
    // is shown by the default error box and the program goes on. The action
    // runs as the event loop runs a click: through the application.
    void failuresReachTheDefaultErrorBox_data() {
        // Each row names a tab action and the error text expected. An empty text means the text is
        // not compared, only the count of errors.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Satır Sil") << "SatrSil1"
                                   << "EServerError: silinemedi";
        QTest::newRow("Hepsini Sil") << "HepsiniSil1"
                                     << "EServerError: silinemedi";
        QTest::newRow("line change") << "Deitir1"
                                     << "EServerError: silinemedi";
        QTest::newRow("Excel Kaydet") << "Button2"
                                      << "";
    }
    void failuresReachTheDefaultErrorBox() {
        QFETCH(QString, action);
        QFETCH(QString, shown);
        Fixture f({{5, 0, 10}});
        f.Load();
        // From here every call except SepetVer2 and ResimVer5 answers 500 with an EServerError
        // body. The action's own request fails while loads still succeed.
        f.log->answer = [](const QString& method) {
            if (method == QLatin1String("SepetVer2") || method == QLatin1String("ResimVer5"))
                return CannedReply(method);
            HttpReply r;
            r.status = 500;
            r.contentType = "application/json";
            r.body = R"({"error":{"class":"EServerError","message":"silinemedi"}})";
            return r;
        };
        f.Focus(0, QStringLiteral("BARKOD"));
        // Yes answers any question and the script accepts the change dialog, so each action gets
        // as far as its request.
        f.messages.answer = DialogButton::Yes;
        DialogScript dialogs;
        dialogs.runner = [](QDialog&) { return int(QDialog::Accepted); };
        // This save dialog returns a path under /proc where the file cannot be created, so the
        // export fails.
        struct Unwritable final : SaveDialogs {
            QString GetSaveFileName(QWidget*, const QString&) override {
                return QStringLiteral("/proc/yok/sepet.xlsx");
            }
        } unwritable;
        SetFileDialogs(&unwritable);
        ErrorRecorder errors;
        // Queued so that the action runs from the event loop as a click would, and its error
        // leaves through GuardedApplication rather than through this test function.
        QMetaObject::invokeMethod(
            f.tab,
            [&f, action] {
                if (action == QLatin1String("SatrSil1"))
                    f.tab->SatrSil1Click();
                else if (action == QLatin1String("HepsiniSil1"))
                    f.tab->HepsiniSil1Click();
                else if (action == QLatin1String("Deitir1"))
                    f.tab->Deitir1Click();
                else
                    QTest::mouseClick(f.tab->findChild<QPushButton*>(action), Qt::LeftButton);
            },
            Qt::QueuedConnection);
        // Exactly one error must reach the recorder. QTRY keeps the event loop running until the
        // queued action has run.
        QTRY_COMPARE(errors.errors.size(), 1);
        // Reset before the checks below, since unwritable lives only in this function.
        SetFileDialogs(nullptr);
        if (!shown.isEmpty())
            QCOMPARE(errors.errors.first(), shown);
        QVERIFY(f.tab->isEnabled()); // and the tab is still usable
    }

    // While the cart reloads on a worker, nothing that reads or writes the
    // cart can be used: the selection shown and the one ordered stay one.
    void reloadLocksTheCart() {
        Fixture f({{1, 0, 100}, {2, 0, 100}, {3, 0, 100}});
        // The semaphore starts at 0, so a SepetVer2 request blocks in acquire on the worker until
        // the test releases it.
        auto gate = std::make_shared<QSemaphore>();
        // A failed check must not leave the reload waiting for ever.
        const std::unique_ptr<QSemaphore, void (*)(QSemaphore*)> opens(gate.get(),
                                                                       [](QSemaphore* g) { g->release(); });
        // plain is the fixture's own answer, so once the gate opens the reload gets the same three
        // lines.
        const auto plain = f.log->answer;
        f.log->answer = [plain, gate](const QString& method) {
            if (method == QLatin1String("SepetVer2"))
                gate->acquire();
            return plain(method);
        };
        f.pages.show();
        f.tab->ssepetShow();
        QVERIFY(f.cart.Yukleniyor());
        // All four buttons and the grid stay disabled for the whole reload.
        for (const char* name : {"Button4", "Button5", "Button1", "Button2"})
            QVERIFY2(!f.tab->findChild<QPushButton*>(QLatin1String(name))->isEnabled(), name);
        QVERIFY(!f.tab->grid()->isEnabled());
        // Neither a real click nor a direct call of the handlers may send or ask anything while
        // the cart loads.
        QTest::mouseClick(f.tab->findChild<QPushButton*>(QStringLiteral("Button4")), Qt::LeftButton);
        f.tab->Button4Click(); // even called directly, the cart is left alone
        f.tab->SatrSil1Click();
        f.tab->Deitir1Click();
        QVERIFY(f.Calls(QStringLiteral("SepetSecimGuncelle")).isEmpty());
        QVERIFY(f.messages.boxes.isEmpty());
        gate->release(); // one more at the end does no harm
        // After the release the reload ends: the caption counts the three lines and the tab is
        // enabled again.
        QTRY_COMPARE(f.pages.tabText(0), QStringLiteral("3=Sepet"));
        QTRY_VERIFY(f.tab->isEnabled());
        // Selecting all now sends three updates, and Ara becomes 3 × 100 = 300,00.
        QTest::mouseClick(f.tab->findChild<QPushButton*>(QStringLiteral("Button4")), Qt::LeftButton);
        QCOMPARE(f.Calls(QStringLiteral("SepetSecimGuncelle")).size(), 3);
        QCOMPARE(f.Label("aratoplaml"), QStringLiteral("300,00"));
    }

    void sendNeedsASelectedLine() {
        // Neither line is at SEC 1 (they are at 0 and 2), so sending stops with a message and
        // siparisGonder is never called.
        Fixture f({{1, 0, 10}, {2, 2, 10}});
        f.Load();
        f.tab->Button1Click();
        QCOMPARE(f.messages.boxes, QStringList{QStringLiteral("Gönderilecek Parça Yok ")});
        QVERIFY(f.sent.isEmpty());
    }
};

// The tests run under the program's own application object, so an error
// leaving a handler meets the same policy as in the program.
int main(int argc, char** argv) {
    // main is written out so that it builds GuardedApplication instead of the application the
    // QTest main macros create.
    GuardedApplication app(argc, argv);
    TestSepetTab test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_sepettab.moc"
