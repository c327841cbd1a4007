// The new and campaign product tabs driven through the real main window:
// a load on every show, the captions, failures, the screen-width rule, the
// cart hand-over and the user types.
#include "CatalogueFixture.h"
#include "TestServer.h"
#include "client/common/SeamFixtures.h"
#include "client/remote/RecordingMessages.h"
#include "common/BaglantiAc.h"
#include "common/BusyIndicator.h"
#include "remote/TServerMethods1Client.h"
#include <QTcpServer>

using namespace nervalo;
using namespace nervalo::testing;

namespace {
// Text of the connection-failed box; RecordingMessages stores whole box texts, so this must match
// the client's message exactly.
const QString kFailed = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

// Builds a product packet with rows rows. STOK_STOKNO counts up from 100, ADI is numbered from 0,
// and FIYAT is 10.5 times the row number counted from 1. Rows 4 gives stock numbers 100 to 103 and
// prices 10.5, 21, 31.5 and 42. Zero rows gives the three columns with no data.
Table Products(int rows) {
    Table t;
    t.addColumn(QStringLiteral("STOK_STOKNO"), ColumnType::Int);
    t.addColumn(QStringLiteral("ADI"), ColumnType::Text);
    t.addColumn(QStringLiteral("FIYAT"), ColumnType::Float);
    for (int r = 0; r < rows; ++r) {
        t.column(0).appendInt(100 + r);
        t.column(1).appendBytes(QStringLiteral("ÜRÜN %1").arg(r).toStdString());
        t.column(2).appendDouble(10.5 * (r + 1));
    }
    return t;
}

// QTcpServer::listen with no port picks a free loopback port. The server is destroyed on return,
// which closes the listener, so connections to that port then find nobody.
int ClosedPort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}

// The object names and the method path that tell one product tab from the other, so each test body
// runs unchanged for both lists: the sheet, its grid, its busy indicator, the path FaultServer
// answers, and the title that follows "N=" in the caption.
struct Lists {
    const char* sheet;
    const char* grid;
    const char* busy;
    const char* method;
    const char* title;
};
const Lists kYeni{"syeniler", "cxGrid6", "gifyeniler", "/YenilerVer2", "Yeni Stoklar"};
const Lists kKampanya{"skampanyali", "cxkampanyali", "gifkampanyali", "/KampanyaliVer2", "Kampanyalı"};
// True picks the new-products set and false the campaign set, matching the yeni column of the data
// tables.
const Lists& ListOf(bool yeni) {
    return yeni ? kYeni : kKampanya;
}

// Polls the tab's Loading flag for up to 30 seconds and fails the test if the load never ends. The
// macro processes events while waiting, so the reply and the slots that finish the load can run.
void WaitForLoad(const MainWindow& m, const Lists& l) {
    QTRY_VERIFY_WITH_TIMEOUT(!m.products(l.grid)->Loading(), 30000);
}
} // namespace

// Each test builds its own MainWindow. The tests that use the real server share server_, and every
// one of them appends to the same request log log_, so counts are read relative to a value taken
// before the test acts.
class TestProductLists final : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    TestServer server_;
    QString log_;

private Q_SLOTS:
    void initTestCase() {
        Q_INIT_RESOURCE(nervalo);
        // Every window's settings go to the temporary directory rather than the user's
        // configuration.
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
        // A no-op retry delay lets the client's retries follow at once, so failure tests don't
        // wait between attempts; cleanupTestCase hands nullptr back afterwards.
        SetRetryDelay([](int) {});
        log_ = dir_.filePath(QStringLiteral("requests.log"));
        // The server writes each request it serves to log_, and LoggedCalls reads these back as
        // objects with method, status and params.
        QVERIFY(server_.start({QStringLiteral("--log-requests"), log_}));
    }
    void cleanupTestCase() { SetRetryDelay(nullptr); }

    // The caption counts the rows of the last load; with none the badge goes.
    void captions_data() {
        QTest::addColumn<bool>("yeni");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("caption");
        QTest::newRow("12 new") << true << 12 << "12=Yeni Stoklar";
        QTest::newRow("no new") << true << 0 << "0=Yeni Stoklar";
        QTest::newRow("3 in a campaign") << false << 3 << "3=Kampanyalı";
    }
    void captions() {
        QFETCH(bool, yeni);
        QFETCH(int, rows);
        QFETCH(QString, caption);
        const Lists& l = ListOf(yeni);
        FaultServer fault;
        // Only FaultServer answers here, with this packet for the list's method, because the
        // window is given its port.
        fault.on(QLatin1String(l.method), {FaultServer::Mode::Answer, PacketAnswer(Products(rows))});
        RecordingMessages messages;
        MainWindow m(fault.port());
        auto* busy = m.w.findChild<BusyIndicator*>(QLatin1String(l.busy));
        m.showTab(l.sheet);
        // Checked straight after showTab, before the event loop runs. The load must already have
        // started on show, with the spinner on and the grid disabled until it ends.
        QVERIFY(busy->animating());
        QVERIFY(!m.grid(l.grid)->isEnabled());
        WaitForLoad(m, l);
        QVERIFY(!busy->animating());
        QVERIFY(m.grid(l.grid)->isEnabled());
        // The caption is the row count, "=", then the title; for the first row that is "12=Yeni
        // Stoklar".
        QCOMPARE(m.caption(l.sheet), caption);
        QCOMPARE(m.grid(l.grid)->RowCount(), rows);
        QVERIFY(messages.boxes.isEmpty());
        if (rows > 0) // amounts get the amount format
            QCOMPARE(m.products(l.grid)->veri().FieldByName(QStringLiteral("FIYAT")).DisplayFormat(),
                     QStringLiteral("#,###,##0.00"));
    }

    // Each show loads again; a show while the list still loads starts no
    // second load. Against the real server, with the signed-in account.
    void loadsOnEveryShow_data() {
        QTest::addColumn<bool>("yeni");
        QTest::newRow("new") << true;
        QTest::newRow("campaign") << false;
    }
    void loadsOnEveryShow() {
        QFETCH(bool, yeni);
        const Lists& l = ListOf(yeni);
        // Adding 1 to the C string skips the leading slash, because the log records "YenilerVer2"
        // rather than "/YenilerVer2".
        const QString method = QLatin1String(l.method + 1);
        const auto calls = [&] {
            QList<QJsonArray> out;
            // The fixture's window holds credentials but no session yet, so
            // its first call is refused (401), signs in and is sent again:
            // only answered calls are loads.
            for (const QJsonObject& c : LoggedCalls(log_))
                if (c.value("method").toString() == method && c.value("status").toInt() == 200)
                    out << c.value("params").toArray();
            return out;
        };
        // The log also holds calls from earlier tests, so only growth past this count is counted.
        const qsizetype before = calls().size();
        // The checks below expect the 2 and 3 given here to come back as the call's params: [2]
        // for the new list and [2, 3] for the campaign list.
        MainWindow m(server_.port(), 2, 3);
        m.showTab(l.sheet);
        m.showTab("sstoklistesi");
        // A show while the first load still runs must add no call, so after the wait the count is
        // only one more than before.
        m.showTab(l.sheet); // the first load still runs
        WaitForLoad(m, l);
        // QTRY because the server may append to the log after the client already has its answer.
        QTRY_COMPARE(calls().size(), before + 1);
        m.showTab("sstoklistesi");
        m.showTab(l.sheet);
        WaitForLoad(m, l);
        QTRY_COMPARE(calls().size(), before + 2);
        const QJsonArray expected = yeni ? QJsonArray{2} : QJsonArray{2, 3};
        QCOMPARE(calls().last(), expected);
        // The caption's count must equal the rows the real server returned, whatever that number
        // is.
        QCOMPARE(m.caption(l.sheet),
                 QStringLiteral("%1=%2").arg(m.grid(l.grid)->RowCount()).arg(QString::fromUtf8(l.title)));
    }

    // The server down: the box after the retries; rows and caption stay.
    void connectionFailureKeepsTheRows() {
        FaultServer fault;
        fault.on(QStringLiteral("/YenilerVer2"), {FaultServer::Mode::Answer, PacketAnswer(Products(4))});
        RecordingMessages messages;
        MainWindow m(fault.port());
        m.showTab(kYeni.sheet);
        WaitForLoad(m, kYeni);
        QCOMPARE(m.grid(kYeni.grid)->RowCount(), 4);

        // Moves the window's connection to a port with no listener after one good load, so only
        // the second load fails.
        m.w.bagc().SetParam(QStringLiteral("Port"), QString::number(ClosedPort()));
        m.showTab("sstoklistesi");
        m.showTab(kYeni.sheet);
        WaitForLoad(m, kYeni);
        // Expects exactly 11 plain messages and exactly one box, holding kFailed.
        QCOMPARE(messages.plain.size(), 11);
        QCOMPARE(messages.boxes, QStringList{kFailed});
        // The failed reload leaves the 4 rows of the first load, the grid enabled, the spinner
        // stopped and the caption counting 4.
        QCOMPARE(m.grid(kYeni.grid)->RowCount(), 4);
        QVERIFY(m.grid(kYeni.grid)->isEnabled());
        QVERIFY(!m.w.findChild<BusyIndicator*>(QStringLiteral("gifyeniler"))->animating());
        QCOMPARE(m.caption(kYeni.sheet), QStringLiteral("4=Yeni Stoklar"));
    }

    // An error of the call itself reaches the default error box once the
    // grid is usable again; the caption stays.
    void serverErrorGoesToTheErrorBox() {
        FaultServer fault;
        // HTTP 501 with a JSON error body; ErrorRecorder joins its class and message as "class:
        // message".
        fault.on(
            QStringLiteral("/KampanyaliVer2"),
            {FaultServer::Mode::Answer,
             FaultServer::Http(
                 501, "application/json",
                 R"({"error":{"class":"ENotImplemented","message":"KampanyaliVer2 is not implemented yet"}})")});
        RecordingMessages messages;
        ErrorRecorder errors;
        MainWindow m(fault.port());
        m.showTab(kKampanya.sheet);
        WaitForLoad(m, kKampanya);
        // QTRY because the error box is reached after the load has ended, so WaitForLoad alone
        // doesn't cover it.
        QTRY_COMPARE(errors.errors, QStringList{"ENotImplemented: KampanyaliVer2 is not implemented yet"});
        QVERIFY(messages.boxes.isEmpty());
        QVERIFY(m.grid(kKampanya.grid)->isEnabled());
        // No load succeeded, so the caption is the sheet's plain "Kampanyalı Stoklar" with no
        // count.
        QCOMPARE(m.caption(kKampanya.sheet), QStringLiteral("Kampanyalı Stoklar"));
    }

    // Above 1152 pixels of screen width the proportional rule, else best fit.
    void screenWidthRule_data() {
        // Rows on each side of the limit for both lists: 1152 must still take best fit and 1153
        // the proportional rule.
        QTest::addColumn<bool>("yeni");
        QTest::addColumn<int>("screen");
        QTest::newRow("new, 1152") << true << 1152;
        QTest::newRow("new, 1153") << true << 1153;
        QTest::newRow("campaign, 1152") << false << 1152;
        QTest::newRow("campaign, 1153") << false << 1153;
    }
    void screenWidthRule() {
        QFETCH(bool, yeni);
        QFETCH(int, screen);
        const Lists& l = ListOf(yeni);
        FaultServer fault;
        fault.on(QLatin1String(l.method), {FaultServer::Mode::Answer, PacketAnswer(Products(5))});
        MainWindow m(fault.port());
        // Injects the screen width the rule reads, so the result doesn't depend on the machine's
        // real screen.
        m.products(l.grid)->SetScreenWidth([screen] { return screen; });
        m.showTab(l.sheet);
        WaitForLoad(m, l);
        DataGrid* grid = m.grid(l.grid);
        const int before = grid->width();
        // Resizing the window makes the grid lay out its columns again. The test waits until the
        // grid width has really changed before it reads any column.
        m.w.resize(1250, 652);
        QTRY_VERIFY(grid->width() != before);
        QList<int> widths;
        int weights = 0;
        for (int c = 0; c < grid->ColumnCount(); ++c) {
            widths << grid->ColumnWidth(c);
            // The tags of visible columns are their weights; hidden columns add nothing.
            weights += grid->Column(c).visible ? grid->Column(c).tag : 0;
        }
        // A unit is the grid width less 30 pixels, divided by the weight sum and truncated. For a
        // 1230-pixel grid with weights of 12 it is 100, so under the proportional rule ADI is 300.
        const int unit = int((grid->width() - 30) / double(weights));
        const int adi = grid->ColumnWidth(grid->ColumnOfField(QStringLiteral("ADI")));
        if (screen > 1152) {
            QCOMPARE(adi, 3 * unit);
        } else {
            // Best fit: fitting again changes nothing.
            QVERIFY(adi != 3 * unit);
            grid->ApplyBestFit();
            for (int c = 0; c < grid->ColumnCount(); ++c)
                QCOMPARE(grid->ColumnWidth(c), widths[c]);
        }
    }

    // A double-click hands the product to the list's own add flow, or to
    // the change flow when it is in the cart already.
    void doubleClick_data() {
        QTest::addColumn<bool>("yeni");
        QTest::addColumn<bool>("inCart");
        QTest::newRow("new, not in the cart") << true << false;
        QTest::newRow("campaign, not in the cart") << false << false;
        QTest::newRow("new, in the cart") << true << true;
    }
    void doubleClick() {
        QFETCH(bool, yeni);
        QFETCH(bool, inCart);
        const Lists& l = ListOf(yeni);
        Table cart;
        cart.addColumn(QStringLiteral("SIRANO"), ColumnType::Int);
        cart.addColumn(QStringLiteral("STOKNO"), ColumnType::Int);
        cart.column(0).appendInt(77);
        cart.column(1).appendInt(inCart ? 102 : 5);
        FaultServer fault;
        fault.on(QLatin1String(l.method), {FaultServer::Mode::Answer, PacketAnswer(Products(4))});
        // The hand-over loads the cart from /SepetVer2, which answers here with that one line.
        fault.on(QStringLiteral("/SepetVer2"), {FaultServer::Mode::Answer, PacketAnswer(cart)});
        CartRecorder recorder;
        MainWindow m(fault.port());
        m.showTab(l.sheet);
        WaitForLoad(m, l);
        DataGrid* grid = m.grid(l.grid);
        // A descending sort moves stock 102 from grid row 2 to row 1, so a hand-over that used the
        // grid row instead of the record would pick another product.
        grid->SortBy(grid->ColumnOfField(QStringLiteral("STOK_STOKNO")), Qt::DescendingOrder);
        const int row = GridRowOf(*grid, QStringLiteral("STOK_STOKNO"), 102);
        DoubleClickRow(*grid, row, QStringLiteral("ADI"));
        const QString flow =
            yeni ? QStringLiteral("YeniSepeteEkle 102") : QStringLiteral("KampanyaSepeteEkle 102");
        // Each hand-over first refreshes the cart (SepetYenile). It then changes the cart line
        // that holds the product, by its SIRANO, or starts the list's own add flow with the stock
        // number.
        QCOMPARE(recorder.last->calls,
                 (QStringList{"SepetYenile", inCart ? QStringLiteral("SepetSatirDegistir 77") : flow}));
        // The data set's current record follows the clicked grid row even under the sort.
        QCOMPARE(m.products(l.grid)->veri().FieldByName(QStringLiteral("STOK_STOKNO")).AsInteger(), 102);
    }

    // Staff see the quantity columns in both lists; type 4 loses the campaign
    // tab, and the new products show neither K nor KAMPFIYAT.
    void userTypes_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("shown");  // grid:field, shown and offered
        QTest::addColumn<QStringList>("hidden"); // grid:field, hidden and not offered
        QTest::addColumn<bool>("campaignTab");
        // Type 1 shows all six quantity columns and both campaign columns of the new list. Type 3
        // hides the quantities but keeps the campaign columns. Type 4 checks only the hidden
        // campaign columns and KALAN of cxGrid6, and loses the campaign tab.
        const QStringList quantities{
            "cxGrid6:KALAN",      "cxGrid6:ALINANSIPARIS",      "cxGrid6:VERILENSIPARIS",
            "cxkampanyali:KALAN", "cxkampanyali:ALINANSIPARIS", "cxkampanyali:VERILENSIPARIS"};
        const QStringList campaign{"cxGrid6:K", "cxGrid6:KAMPFIYAT"};
        QTest::newRow("1") << 1 << quantities + campaign << QStringList{} << true;
        QTest::newRow("3") << 3 << campaign << quantities << true;
        QTest::newRow("4") << 4 << QStringList{} << campaign + QStringList{"cxGrid6:KALAN"} << false;
    }
    void userTypes() {
        QFETCH(int, type);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        QFETCH(bool, campaignTab);
        // The type is given to the window and then applied once more through ApplyUserType before
        // anything is checked.
        MainWindow m(server_.port(), 1, type);
        m.w.ApplyUserType(type);
        const auto check = [&](const QString& entry, bool visible) {
            // Each entry is "grid:field": the grid's object name before the colon and the field
            // after it.
            DataGrid* grid = m.grid(entry.section(':', 0, 0).toLatin1().constData());
            const int c = grid->ColumnOfField(entry.section(':', 1));
            QVERIFY2(grid->Column(c).visible == visible, qPrintable(entry));
            // A visible column must also be offered in the column chooser, and a hidden one must
            // be absent from it.
            QVERIFY2(grid->ChooserColumns().contains(c) == visible, qPrintable(entry));
        };
        for (const QString& e : shown)
            check(e, true);
        for (const QString& e : hidden)
            check(e, false);
        // The sheet is looked up by name. indexOf gives -1 unless the sheet is still a page of the
        // page control.
        QWidget* sheet = m.w.pageControl()->findChild<QWidget*>(QStringLiteral("skampanyali"));
        QCOMPARE(m.w.pageControl()->indexOf(sheet) >= 0, campaignTab);
    }
};

QTEST_MAIN(TestProductLists)
#include "tst_productlists.moc"
