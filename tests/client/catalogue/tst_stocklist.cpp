// The stock list tab driven through the real main window: typing and Enter
// in the search box, "Ara" and "Temizle", the caption, failures, the width
// rule, the price information cell, the cart hand-over and the user types.
#include "CatalogueFixture.h"
#include "TestServer.h"
#include "client/common/SeamFixtures.h"
#include "client/remote/RecordingMessages.h"
#include "common/BaglantiAc.h"
#include "common/MessageBox.h"
#include "remote/TServerMethods1Client.h"
#include "sales/Ttumsiparisler.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QTcpServer>

using namespace nervalo;
using namespace nervalo::testing;

namespace {
// Text of the connection-failed box, compared whole against the boxes RecordingMessages records.
const QString kFailed = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

// A stock packet: STOK_STOKNO, BARKOD, DURUM, IND1 and the four prices.
struct Item {
    int stokno;
    const char* barkod;
    double liste, kampanya, net, kdvDahil;
};
// The column indices below follow the order of addColumn: 0 STOK_STOKNO, 1 BARKOD, 2 DURUM, 3 to 6
// the prices and 7 IND1. DURUM is always 1 and IND1 always 10. A packet without IND1 is one the
// stock list must reject, as unusableAnswersFail checks.
Table StockPacket(const QList<Item>& items, bool withInd1 = true) {
    Table t;
    t.addColumn(QStringLiteral("STOK_STOKNO"), ColumnType::Int);
    t.addColumn(QStringLiteral("BARKOD"), ColumnType::Text);
    t.addColumn(QStringLiteral("DURUM"), ColumnType::Int);
    for (const char* name : {"LISTEFIYAT1", "KAMPFIYAT", "NETFIYAT", "KDVDAHIL"})
        t.addColumn(QLatin1String(name), ColumnType::Float);
    if (withInd1)
        t.addColumn(QStringLiteral("IND1"), ColumnType::Float);
    for (const Item& i : items) {
        t.column(0).appendInt(i.stokno);
        t.column(1).appendBytes(i.barkod);
        t.column(2).appendInt(1);
        t.column(3).appendDouble(i.liste);
        t.column(4).appendDouble(i.kampanya);
        t.column(5).appendDouble(i.net);
        t.column(6).appendDouble(i.kdvDahil);
        if (withInd1)
            t.column(7).appendDouble(10);
    }
    return t;
}

// A loopback port nobody listens on.
int ClosedPort() {
    // Listening with no port picks a free one. The server is destroyed on return, closing the
    // listener, so nothing answers on the port afterwards.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}

void WaitForSearch(const MainWindow& m) {
    // Polls Searching for up to 30 seconds, processing events so the reply and the slots that end
    // the search can run.
    QTRY_VERIFY_WITH_TIMEOUT(!m.stock()->Searching(), 30000);
}

// Collects, in log order, the first param (the search text) of every StokAraGetir call the server
// logged. Its size counts the searches sent, and its last entry is the text last sent.
QStringList SearchParams(const QString& log) {
    QStringList texts;
    for (const QJsonObject& call : LoggedCalls(log))
        if (call.value("method").toString() == QLatin1String("StokAraGetir"))
            texts << call.value("params").toArray().at(0).toString();
    return texts;
}
} // namespace

class TestStockList final : public QObject {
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
        // A no-op retry delay makes the failure tests run their retries without waiting;
        // cleanupTestCase hands nullptr back.
        SetRetryDelay([](int) {});
        log_ = dir_.filePath(QStringLiteral("requests.log"));
        // The server writes each request to log_, which SearchParams and LoggedCalls read back.
        QVERIFY(server_.start({QStringLiteral("--log-requests"), log_}));
    }
    void cleanupTestCase() { SetRetryDelay(nullptr); }

    // Fewer than three characters after trimming are refused before anything
    // is sent, and Enter on another tab brings the stock list forward first.
    void shortTextRefused_data() {
        // Each row trims to fewer than three characters: "fr" and "  fr  " to 2, the blanks to 0.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("fromTab");
        QTest::newRow("two letters") << "fr"
                                     << "sstoklistesi";
        QTest::newRow("two letters with blanks") << "  fr  "
                                                 << "ssepet";
        QTest::newRow("blanks only, on another tab") << "     "
                                                     << "sccariekstre";
    }
    void shortTextRefused() {
        QFETCH(QString, typed);
        QFETCH(QString, fromTab);
        RecordingMessages messages;
        MainWindow m(server_.port());
        // Starting on another tab shows that even a refused search brings the stock list forward.
        m.showTab(fromTab.toLatin1().constData());
        // The log is shared with earlier tests, so the count before the search is the baseline.
        const qsizetype before = SearchParams(log_).size();
        m.search(typed);
        QCOMPARE(m.w.pageControl()->currentWidget()->objectName(), QStringLiteral("sstoklistesi"));
        // Exactly one box, with this text, and it is a warning.
        QCOMPARE(messages.boxes, QStringList{"Lütfen en az 3 harf giriniz !"});
        QCOMPARE(messages.types, QList<DialogType>{DialogType::Warning});
        QVERIFY(!m.stock()->Searching());
        QVERIFY(m.w.araedit()->isEnabled());
        // No StokAraGetir call was logged, so the refusal comes before anything is sent.
        QCOMPARE(SearchParams(log_).size(), before);
        QCOMPARE(m.caption("sstoklistesi"), QStringLiteral("Stok Listesi"));
    }

    // A leading blank is kept in what the server gets; the caption counts the rows.
    void searchSendsTheUntrimmedText() {
        RecordingMessages messages;
        MainWindow m(server_.port());
        m.showTab("ssepet");
        // " filtre" trims to six letters and passes the check. The server still gets the text as
        // it stands in the box, uppercased and with its leading blank: " FILTRE".
        m.search(QStringLiteral(" filtre"));
        QCOMPARE(m.w.pageControl()->currentWidget()->objectName(), QStringLiteral("sstoklistesi"));
        // Checked before the event loop lets the search finish: the box stays disabled while a
        // search runs.
        QVERIFY(!m.w.araedit()->isEnabled()); // a search runs
        WaitForSearch(m);
        QVERIFY(messages.boxes.isEmpty());
        // QTRY because the log may be written after the client has its answer. value() gives an
        // empty string instead of failing when the list is empty.
        QTRY_COMPARE(SearchParams(log_).value(SearchParams(log_).size() - 1), QStringLiteral(" FILTRE"));
        DataGrid* grid = m.grid("cxGrid1");
        QVERIFY(grid->RowCount() > 0);
        QCOMPARE(m.caption("sstoklistesi"), QStringLiteral("%1=Stok Listesi").arg(grid->RowCount()));
        QVERIFY(m.w.araedit()->isEnabled());
        // After the search the whole text is selected and the box has focus again.
        QCOMPARE(m.w.araedit()->selectedText(), QStringLiteral(" FILTRE"));
        QVERIFY(m.w.araedit()->hasFocus());
        // Amounts are shown with the amount format.
        const ClientDataSet& stok = m.stock()->stok();
        QCOMPARE(stok.FieldByName(QStringLiteral("KDVDAHIL")).DisplayFormat(),
                 QStringLiteral("#,###,##0.00"));
    }

    void noRowsCountsZero() {
        RecordingMessages messages;
        MainWindow m(server_.port());
        // A text the real server matches nothing with. An empty answer still counts as success:
        // the data set is open, there are 0 rows, the caption is "0=Stok Listesi" and no box
        // appears.
        m.search(QStringLiteral("QQXQZZW"));
        WaitForSearch(m);
        QVERIFY(messages.boxes.isEmpty());
        QCOMPARE(m.caption("sstoklistesi"), QStringLiteral("0=Stok Listesi"));
        QCOMPARE(m.grid("cxGrid1")->RowCount(), 0);
        QVERIFY(m.stock()->stok().Active());
    }

    // Typed Turkish letters become plain ones; pasted text keeps them.
    void typedLettersReplacedPastedKept() {
        MainWindow m(server_.port());
        QLineEdit* box = m.w.araedit();
        // Letters are replaced as they are typed: ş becomes S, ğ becomes G, ü becomes U, ö becomes
        // O, ç becomes C, and both ı and i become I.
        Type(box, QStringLiteral("şğüöçıi"));
        QCOMPARE(box->text(), QStringLiteral("SGUOCII"));
        box->clear();
        QApplication::clipboard()->setText(QStringLiteral("Ş"));
        // Ctrl+V pastes without the key replacement, so Ş stays. A later typed ş still becomes S,
        // giving "ŞS".
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text(), QStringLiteral("Ş"));
        Type(box, QStringLiteral("ş"));
        QCOMPARE(box->text(), QStringLiteral("ŞS"));
    }

    // With the server down: every failed attempt is shown, then the
    // connection-failed box; the list is emptied (or stays closed on a
    // first search) and the box is ready again.
    void failureEmptiesTheList() {
        RecordingMessages messages;
        MainWindow m(server_.port());
        // A first search against the real server fills the list, so the failure below has rows to
        // empty.
        m.search(QStringLiteral("filtre"));
        WaitForSearch(m);
        QVERIFY(m.grid("cxGrid1")->RowCount() > 0);

        // From here on every attempt goes to a port with no listener.
        m.w.bagc().SetParam(QStringLiteral("Port"), QString::number(ClosedPort()));
        m.search(QStringLiteral("fren"));
        WaitForSearch(m);
        // Expects 11 plain messages and then exactly one box, kFailed, of the error type.
        QCOMPARE(messages.plain.size(), 11);
        QCOMPARE(messages.boxes, QStringList{kFailed});
        QCOMPARE(messages.types, QList<DialogType>{DialogType::Error});
        // The failed search empties the data set and the grid, and the caption loses its count.
        // The box is enabled again with the uppercased text "FREN" selected.
        QCOMPARE(m.stock()->stok().RecordCount(), 0);
        QCOMPARE(m.grid("cxGrid1")->RowCount(), 0);
        QCOMPARE(m.caption("sstoklistesi"), QStringLiteral("Stok Listesi"));
        QVERIFY(m.w.araedit()->isEnabled());
        QCOMPARE(m.w.araedit()->selectedText(), QStringLiteral("FREN"));

        // A window whose very first search fails never opens the stock data set, so Active stays
        // false instead of the set holding zero rows.
        MainWindow first(ClosedPort());
        first.search(QStringLiteral("fren"));
        WaitForSearch(first);
        QVERIFY(!first.stock()->stok().Active());
        QCOMPARE(first.caption("sstoklistesi"), QStringLiteral("Stok Listesi"));
    }

    // Answers the server gives that are no usable stock list fail the search too.
    void unusableAnswersFail_data() {
        // Three answers that must each end in the failure box: a packet without IND1, an HTTP 501
        // error, and a body cut off inside the JSON.
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("no IND1 column") << PacketAnswer(StockPacket({{1, "A", 1, 0, 1, 1}}, false));
        QTest::newRow("not implemented") << FaultServer::Http(
            501, "application/json",
            R"({"error":{"class":"ENotImplemented","message":"StokAraGetir is not implemented yet"}})");
        QTest::newRow("broken JSON") << FaultServer::Http(200, "application/json", "{\"result\":{\"col");
    }
    void unusableAnswersFail() {
        QFETCH(QByteArray, answer);
        FaultServer fault;
        fault.on(QStringLiteral("/StokAraGetir"), {FaultServer::Mode::Answer, answer});
        RecordingMessages messages;
        MainWindow m(fault.port());
        // "ABC" has exactly three letters, just enough to pass the length check and reach the
        // server.
        m.search(QStringLiteral("ABC"));
        WaitForSearch(m);
        QCOMPARE(messages.boxes, QStringList{kFailed});
        QCOMPARE(m.grid("cxGrid1")->RowCount(), 0);
        QCOMPARE(m.caption("sstoklistesi"), QStringLiteral("Stok Listesi"));
        QVERIFY(m.w.araedit()->isEnabled());
    }

    void clearButton() {
        RecordingMessages messages;
        MainWindow m(server_.port());
        // SpeedButton1 is the "Temizle" button.
        auto* temizle = m.w.findChild<QAbstractButton*>(QStringLiteral("SpeedButton1"));
        DataGrid* grid = m.grid("cxGrid1");
        m.search(QStringLiteral("filtre"));
        // "Temizle" while the search runs does nothing.
        temizle->click();
        QCOMPARE(m.w.araedit()->text(), QStringLiteral("FILTRE"));
        WaitForSearch(m);
        const int rows = grid->RowCount();
        QVERIFY(rows > 0);
        QCOMPARE(m.caption("sstoklistesi"), QStringLiteral("%1=Stok Listesi").arg(rows));

        // Afterwards it empties the list, the filters and the box, from any tab.
        grid->SetColumnFilter(grid->ColumnOfField(QStringLiteral("DURUM")), {1});
        // Switches to the new-products tab and waits for its load, so Temizle is pressed from
        // another tab while nothing is loading.
        m.showTab("syeniler");
        QTRY_VERIFY_WITH_TIMEOUT(!m.products("cxGrid6")->Loading(), 30000);
        temizle->click();
        QCOMPARE(m.w.pageControl()->currentWidget()->objectName(), QStringLiteral("sstoklistesi"));
        // Temizle brought the stock list forward and emptied the text, the rows, the filter and
        // the caption's count.
        QCOMPARE(m.w.araedit()->text(), QString());
        QCOMPARE(grid->RowCount(), 0);
        QVERIFY(grid->ColumnFilter(grid->ColumnOfField(QStringLiteral("DURUM"))).isEmpty());
        QCOMPARE(m.caption("sstoklistesi"), QStringLiteral("Stok Listesi"));
        QVERIFY(messages.boxes.isEmpty());
    }

    // A new search drops the column filters the user had set.
    void searchClearsFilters() {
        MainWindow m(server_.port());
        DataGrid* grid = m.grid("cxGrid1");
        m.search(QStringLiteral("filtre"));
        WaitForSearch(m);
        const int all = grid->RowCount();
        const int durum = grid->ColumnOfField(QStringLiteral("DURUM"));
        // Filters DURUM to the value of the first row, so at least that row survives and the count
        // can only shrink.
        grid->SetColumnFilter(durum,
                              {grid->Model().data(grid->Model().index(0, durum), DataGridModel::ValueRole)});
        QVERIFY(grid->RowCount() <= all);
        // Return reruns the search with the text still in the box. The real server gives the same
        // rows again, so the full count must come back with the filter gone.
        QTest::keyClick(m.w.araedit(), Qt::Key_Return);
        WaitForSearch(m);
        QVERIFY(grid->ColumnFilter(durum).isEmpty());
        QCOMPARE(grid->RowCount(), all);
    }

    // Above 1152 pixels of window width the four price columns with rows of
    // 60; at 1152 the price information cell with rows of 100 and narrow OEMs.
    void widthRule_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("1152 narrow") << 1152 << false;
        QTest::newRow("1153 wide") << 1153 << true;
    }
    void widthRule() {
        QFETCH(int, width);
        QFETCH(bool, wide);
        MainWindow m(server_.port());
        DataGrid* grid = m.grid("cxGrid1");
        // First resizes to the other side of 1152 (1100 before the wide case, 1300 before the
        // narrow one), so the final resize crosses the limit.
        m.w.resize(wide ? 1100 : 1300, 652);
        QTRY_VERIFY(m.w.width() == (wide ? 1100 : 1300));
        m.w.resize(width, 652);
        QTRY_COMPARE(m.w.width(), width);
        // Row height is 60 in the wide layout and 100 in the narrow one.
        QTRY_COMPARE(grid->RowHeight(), wide ? 60 : 100);
        const int fiyatBilgisi = grid->ColumnOfCaption(QStringLiteral("Fiyat Bilgisi"));
        QCOMPARE(grid->Column(fiyatBilgisi).visible, !wide);
        for (const char* f : {"LISTEFIYAT1", "KAMPFIYAT", "NETFIYAT", "KDVDAHIL"})
            QVERIFY2(grid->Column(grid->ColumnOfField(QLatin1String(f))).visible == wide, f);
        int weights = 0;
        for (int c = 0; c < grid->ColumnCount(); ++c)
            weights += grid->Column(c).visible ? grid->Column(c).tag : 0;
        // A unit is the grid width less 30, over the sum of visible tags, truncated; ADI must be
        // three units and DURUM one. For a 1090-pixel grid with weights of 10, a unit is 106 and
        // ADI 318.
        const int unit = int((grid->width() - 30) / double(weights));
        QCOMPARE(grid->ColumnWidth(grid->ColumnOfField(QStringLiteral("ADI"))), 3 * unit);
        QCOMPARE(grid->ColumnWidth(grid->ColumnOfField(QStringLiteral("DURUM"))), unit);
        if (!wide) {
            // In the narrow layout the price information cell is fixed at 150 pixels and each OEM
            // column at 80.
            QCOMPARE(grid->ColumnWidth(fiyatBilgisi), 150);
            for (const char* oem : {"OEM1", "OEM2", "OEM3"})
                QCOMPARE(grid->ColumnWidth(grid->ColumnOfField(QLatin1String(oem))), 80);
        }
    }

    // The price information cell: three lines without a campaign price,
    // four with one; drawn on the row colours, the focused row selected.
    void priceInformationCell() {
        FaultServer fault;
        // Campaign prices of 0, 12.5 and -1, so only the second item should get a campaign line.
        fault.on(QStringLiteral("/StokAraGetir"),
                 {FaultServer::Mode::Answer, PacketAnswer(StockPacket({{1, "A1", 1234.5, 0, 1000, 1200},
                                                                       {2, "A2", 20, 12.5, 18, 21.6},
                                                                       {3, "A3", 1, -1, 1, 1.2}}))});
        MainWindow m(fault.port());
        // 1152 is the narrow layout, where the Fiyat Bilgisi cell is shown.
        m.w.resize(1152, 652);
        QTRY_COMPARE(m.w.width(), 1152);
        m.search(QStringLiteral("abc"));
        WaitForSearch(m);
        StockListTab* tab = m.stock();
        DataGrid* grid = m.grid("cxGrid1");
        QCOMPARE(grid->RowCount(), 3);
        const QLocale l;
        // Amounts use the amount pattern in the default locale, so the expected text follows the
        // test machine's separators.
        const auto f = [&l](double v) { return FormatFloat(QStringLiteral("#,###,##0.00"), v, l); };
        // Every line ends in "\r\n", the last one included. Row 0 has no campaign line because its
        // campaign price is 0.
        QCOMPARE(tab->FiyatBilgisi(0), "Liste Fiyatı: " + f(1234.5) + "\r\nNetFiyat: " + f(1000) +
                                           "\r\nKDV li Fiyat: " + f(1200) + "\r\n");
        QCOMPARE(tab->FiyatBilgisi(1), "Liste Fiyatı: " + f(20) + "\r\nKampanyalı Fiyat: " + f(12.5) +
                                           "\r\nNetFiyat: " + f(18) + "\r\nKDV li Fiyat: " + f(21.6) +
                                           "\r\n");
        // A negative campaign price also leaves that line out, giving three line ends.
        QCOMPARE(tab->FiyatBilgisi(2).count(QStringLiteral("\r\n")), 3);

        // The focused row 0 on the selection colour, row 1 white, row 2 grey.
        const int column = grid->ColumnOfCaption(QStringLiteral("Fiyat Bilgisi"));
        // The colour check relies on row 0 being the focused row after the search.
        QCOMPARE(grid->FocusedRow(), 0);
        // grab renders the grid into an image. Each sample is 4 pixels inside the cell's top-left
        // corner, mapped from viewport to grid coordinates because the image is of the whole grid.
        const QImage image = grid->grab().toImage();
        QTableView* view = grid->View();
        const auto background = [&](int row) {
            const QRect cell = view->visualRect(grid->Model().index(row, column));
            return image.pixelColor(view->viewport()->mapTo(grid, cell.topLeft() + QPoint(4, 4)));
        };
        QCOMPARE(background(0), QColor(0xD2, 0xF0, 0xF9));
        QCOMPARE(background(1), QColor(Qt::white));
        QCOMPARE(background(2), QColor(0xEF, 0xEF, 0xEF));
    }

    // A double-click on an item already in the cart opens its line; another
    // item goes to the add flow; with no rows nothing happens.
    void doubleClickHandsTheItemToTheCart() {
        // A separate connection to the real server reads the first line of cart 1 before any
        // window exists. The test then knows a stock number that is in the cart, with its line
        // number and barcode; the server's cart must not be empty.
        RemoteConnection c;
        c.SetParam(QStringLiteral("HostName"), server_.host());
        c.SetParam(QStringLiteral("Port"), QString::number(server_.port()));
        c.SetCredentials(QStringLiteral("DEMO-BAYI"), QStringLiteral("BAYI"), QStringLiteral("1234"));
        c.Open();
        const Table cart = TServerMethods1Client(c).SepetVer2(1);
        QVERIFY(cart.rowCount() > 0);
        const int stokno = cart.column(cart.indexOf(u"STOKNO")).intAt(0);
        const int sirano = cart.column(cart.indexOf(u"SIRANO")).intAt(0);
        const QString barkod = cart.column(cart.indexOf(u"BARKOD")).textAt(0);

        CartRecorder recorder;
        RecordingMessages messages;
        MainWindow m(server_.port());
        DataGrid* grid = m.grid("cxGrid1");
        // A double-click on row 0 of the still empty grid must reach no cart flow.
        grid->View()->setFocus();
        DoubleClickRow(*grid, 0, QStringLiteral("BARKOD"));
        QVERIFY(recorder.last->calls.isEmpty());

        // Searches by the barcode in lowercase; the box uppercases it, and GridRowOf then finds
        // the item among the results.
        m.search(barkod.toLower());
        WaitForSearch(m);
        const int row = GridRowOf(*grid, QStringLiteral("STOK_STOKNO"), stokno);
        QVERIFY(row >= 0);
        DoubleClickRow(*grid, row, QStringLiteral("BARKOD"));
        // Refresh first, then change the existing line by its SIRANO rather than adding the item
        // again.
        QCOMPARE(recorder.last->calls,
                 (QStringList{"SepetYenile", QStringLiteral("SepetSatirDegistir %1").arg(sirano)}));
        QCOMPARE(m.stock()->stok().FieldByName(QStringLiteral("STOK_STOKNO")).AsInteger(), stokno);

        // "Sepete Ekle" of the popup does the same; the cart is loaded once.
        m.search(QStringLiteral("filtre"));
        WaitForSearch(m);
        // Walks the rows, focusing each, until one has a stock number that the recorder's loaded
        // cart doesn't hold. The loop stops with that row focused, and the popup item acts on it.
        int other = -1;
        for (int r = 0; r < grid->RowCount() && other < 0; ++r) {
            grid->SetFocusedRow(r);
            if (!recorder.last->sepet().Locate(QStringLiteral("STOKNO"),
                                               grid->FocusedValue(QStringLiteral("STOK_STOKNO"))))
                other = grid->FocusedValue(QStringLiteral("STOK_STOKNO")).toInt();
        }
        QVERIFY(other > 0);
        // S2 is the popup's "Sepete Ekle".
        m.w.findChild<QMenu*>(QStringLiteral("popstok"))
            ->findChild<QAction*>(QStringLiteral("S2"))
            ->trigger();
        QCOMPARE(recorder.last->calls.last(), QStringLiteral("StokSepeteEkle %1").arg(other));
        // SepetYenile appears once across both hand-overs of this window, so the second hand-over
        // reused the cart already loaded.
        QCOMPARE(recorder.last->calls.count(QStringLiteral("SepetYenile")), 1);
        QVERIFY(messages.boxes.isEmpty());
    }

    // Staff see the quantity columns; type 4 neither the campaign price nor
    // its marker, also after the width rule ran in the wide layout.
    void userTypes_data() {
        // Types 1 and 2 see the quantity and campaign columns. Type 3 loses the quantities. Type 4
        // loses the quantities and both campaign columns.
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        const QStringList quantities{"KALAN", "ALINANSIPARIS", "VERILENSIPARIS"};
        const QStringList campaign{"K", "KAMPFIYAT"};
        QTest::newRow("1") << 1 << quantities + campaign << QStringList{};
        QTest::newRow("2") << 2 << quantities + campaign << QStringList{};
        QTest::newRow("3") << 3 << campaign << quantities;
        QTest::newRow("4") << 4 << QStringList{} << quantities + QStringList{"K", "KAMPFIYAT"};
    }
    void userTypes() {
        QFETCH(int, type);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        MainWindow m(server_.port(), 1, type);
        m.w.ApplyUserType(type);
        DataGrid* grid = m.grid("cxGrid1");
        const int before = grid->width();
        m.w.resize(1300, 652); // the wide layout's width rule runs after the login's rules
        // Waits until the resize has reached the grid, so the width rule has run before the
        // columns are checked.
        QTRY_VERIFY(grid->width() != before);
        // A row height of 60 confirms the wide layout is in force.
        QCOMPARE(grid->RowHeight(), 60);
        const QList<int> offered = grid->ChooserColumns();
        for (const QString& f : shown) {
            QVERIFY2(grid->Column(grid->ColumnOfField(f)).visible, qPrintable(f));
            QVERIFY2(offered.contains(grid->ColumnOfField(f)), qPrintable(f));
        }
        for (const QString& f : hidden) {
            QVERIFY2(!grid->Column(grid->ColumnOfField(f)).visible, qPrintable(f));
            QVERIFY2(!offered.contains(grid->ColumnOfField(f)), qPrintable(f));
        }
    }

    // "Stok Hareketleri" opens the movements of the focused item.
    void movementsOfTheFocusedItem() {
        RecordingMessages messages;
        DialogScript dialogs;
        int rows = -1;
        QString title;
        // DialogScript calls runner in place of showing each modal dialog. Here it records the
        // title and the row count of the dialog's own cxGrid1, then rejects.
        dialogs.runner = [&](QDialog& d) {
            title = d.windowTitle();
            rows = d.findChild<DataGrid*>(QStringLiteral("cxGrid1"))->RowCount();
            return int(QDialog::Rejected);
        };
        MainWindow m(server_.port());
        QAction* hareket = m.w.findChild<QMenu*>(QStringLiteral("popstok"))
                               ->findChild<QAction*>(QStringLiteral("StokHareketleri1"));
        hareket->trigger(); // no row: nothing
        QVERIFY(dialogs.names.isEmpty());
        // The item whose window does not exist yet is offered disabled.
        QMenu* popstok = m.w.findChild<QMenu*>(QStringLiteral("popstok"));
        // Before any search, S2, StokHareketleri1 and S3 are enabled and B1 is disabled.
        for (const char* name : {"S2", "StokHareketleri1", "S3"})
            QVERIFY(popstok->findChild<QAction*>(QLatin1String(name))->isEnabled());
        QVERIFY(!popstok->findChild<QAction*>(QStringLiteral("B1"))->isEnabled());
        m.search(QStringLiteral("filtre"));
        WaitForSearch(m);
        hareket->trigger();
        QCOMPARE(dialogs.names, QStringList{"hareket_stok"});
        QCOMPARE(title, QStringLiteral("Stok Hareketleri"));
        QVERIFY(rows >= 0);
        QVERIFY(messages.boxes.isEmpty());
        // QTRY because of log lag; the movements dialog's load must be the last request logged.
        QTRY_COMPARE(LoggedCalls(log_).last().value("method").toString(), QStringLiteral("StokHareketVer"));
    }

    // "Siparişleri Göster" lists every order line of the focused item; on an
    // empty list it does nothing.
    void ordersOfTheFocusedItem() {
        RecordingMessages messages;
        DialogScript dialogs;
        int rows = -1;
        // Waits up to 20 seconds for the orders window to finish loading. If the dialog isn't a
        // Ttumsiparisler or never finishes, rows stays -1 and the later check fails.
        dialogs.runner = [&](QDialog& d) {
            auto* t = qobject_cast<Ttumsiparisler*>(&d);
            if (t && QTest::qWaitFor([t] { return !t->Yukleniyor(); }, 20000))
                rows = t->cxGrid1->RowCount();
            return int(QDialog::Rejected);
        };
        MainWindow m(server_.port());
        QAction* siparisler =
            m.w.findChild<QMenu*>(QStringLiteral("popstok"))->findChild<QAction*>(QStringLiteral("S3"));
        // With no rows, no dialog opens and no TumSiparislerVer call is the last one logged; an
        // empty log is accepted too.
        siparisler->trigger();
        QVERIFY(dialogs.names.isEmpty());
        QVERIFY(LoggedCalls(log_).isEmpty() ||
                LoggedCalls(log_).last().value("method").toString() != QStringLiteral("TumSiparislerVer"));
        m.search(QStringLiteral("filtre"));
        WaitForSearch(m);
        // The stock number of the row focused after the search is the one the orders call must
        // carry.
        const int stokno = m.grid("cxGrid1")->FocusedValue(QStringLiteral("STOK_STOKNO")).toInt();
        QVERIFY(stokno > 0);
        siparisler->trigger();
        QCOMPARE(dialogs.names, QStringList{"tumsiparisler"});
        QCOMPARE(dialogs.titles, QStringList{"Sipariş Hareketleri"});
        QVERIFY(rows >= 0);
        QVERIFY2(messages.boxes.isEmpty(), qPrintable(messages.boxes.join('|')));
        // Keeps the last TumSiparislerVer call in the log; its params must be 1 followed by the
        // focused stock number.
        QJsonObject call;
        for (const QJsonObject& c : LoggedCalls(log_))
            if (c.value("method").toString() == QStringLiteral("TumSiparislerVer"))
                call = c;
        QCOMPARE(call.value("params").toArray(), (QJsonArray{1, stokno}));
    }
};

QTEST_MAIN(TestStockList)
#include "tst_stocklist.moc"
