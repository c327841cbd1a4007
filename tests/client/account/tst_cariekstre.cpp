// The statement tab over a recording transport: the load and its
// completion, the header that does not sort, and which window a row opens.
#include "account/CariEkstreTab.h"
#include "client/catalogue/CatalogueFixture.h"
#include "client/common/SeamFixtures.h"
#include "client/remote/RecordingMessages.h"
#include "client/remote/RecordingTransport.h"
#include "common/BaglantiAc.h"
#include "kit/DataGrid.h"
#include <QHeaderView>
#include <QJsonArray>
#include <QMenu>
#include <QTableView>
#include <QTest>

using namespace nervalo;
using namespace nervalo::testing;

namespace {
// One statement row as the test specifies it; the balance and the D column are left for the tab to
// work out.
struct Satir {
    const char* turadi;
    int idno;
    double borc;
    double alacak;
};

// Builds a CariEkstreVer success reply: a seven-column table serialised with AppendTableJson and
// wrapped as {"result": …, "out": {}}. CARINO is always 7, matching the fixture's SetCARINO(7).
// BAKIYE is always 0 and D always empty, so any balance shown must come from the tab itself.
HttpReply Ekstre(const QList<Satir>& satirlar) {
    Table t;
    for (const auto& [name, type] :
         std::initializer_list<std::pair<const char*, ColumnType>>{{"CARINO", ColumnType::Int},
                                                                   {"TURADI", ColumnType::Text},
                                                                   {"BORC", ColumnType::Float},
                                                                   {"ALACAK", ColumnType::Float},
                                                                   {"BAKIYE", ColumnType::Float},
                                                                   {"D", ColumnType::Text},
                                                                   {"IDNO", ColumnType::Int}})
        t.addColumn(QLatin1String(name), type);
    for (const Satir& s : satirlar) {
        t.column(0).appendInt(7);
        t.column(1).appendBytes(s.turadi);
        t.column(2).appendDouble(s.borc);
        t.column(3).appendDouble(s.alacak);
        t.column(4).appendDouble(0);
        t.column(5).appendBytes("");
        t.column(6).appendInt(s.idno);
    }
    QByteArray json;
    AppendTableJson(json, t);
    HttpReply r;
    r.status = 200;
    r.contentType = "application/json";
    r.body = "{\"result\":" + json + ",\"out\":{}}";
    return r;
}

// A 500 reply carrying an error object, used to make a load fail.
HttpReply Hata() {
    HttpReply r;
    r.status = 500;
    r.contentType = "application/json";
    r.body = R"({"error":{"class":"EDatabaseError","message":"kapali"}})";
    return r;
}

// The rows' running balances (borc minus alacak, summed) are -150, -50, -45 and -25. Total borc is
// 100 + 5 + 20 = 125 and total alacak is 150; showLoadsWithBalances checks these values.
const QList<Satir> kOrnek{
    {"Tahsilat", 31, 0, 150}, {"Satış Faturası", 42, 100, 0}, {"Virman", 53, 5, 0}, {"Tediye", 64, 20, 0}};

struct Fixture {
    Fixture() : log(std::make_shared<RecordingLog>()), bagc(RecordingFactory(log)) {
        // The lambda reads basarisiz and satirlar when each request arrives, not at construction,
        // so a test can flip basarisiz between Show calls. Any other method gets CannedReply.
        log->answer = [this](const QString& method) {
            if (method == QLatin1String("CariEkstreVer"))
                return basarisiz ? Hata() : Ekstre(satirlar);
            return CannedReply(method);
        };
        bagc.SetParam(QStringLiteral("HostName"), QStringLiteral("sunucu"));
        sbilgi.SetCARINO(7);
        // Installs a delay hook that does nothing, so retries do not wait; the destructor removes
        // it again.
        SetRetryDelay([](int) {});
        tab.resize(1000, 500);
        tab.show();
    }
    ~Fixture() { SetRetryDelay(nullptr); }
    // The load finishes asynchronously; QTRY_VERIFY runs the event loop until Loading() turns
    // false or the default timeout expires.
    void Show() {
        tab.sccariekstreShow();
        QTRY_VERIFY(!tab.Loading());
    }
    // Collects the "params" array of each recorded request whose path ends in "/method", in
    // request order.
    QList<QJsonArray> Calls(const QString& method) const {
        QList<QJsonArray> calls;
        for (const RecordedRequest& r : log->requests)
            if (r.path.endsWith(QLatin1Char('/') + method))
                calls << r.body.value(QStringLiteral("params")).toArray();
        return calls;
    }
    // Resolves the field name to a grid column and returns that cell's display text, so locale
    // formatting is what gets compared.
    QString Cell(int row, const char* field) const {
        const DataGrid& g = *tab.grid();
        return g.Model().index(row, g.ColumnOfField(QLatin1String(field))).data().toString();
    }

    QList<Satir> satirlar = kOrnek;
    bool basarisiz = false;
    std::shared_ptr<RecordingLog> log;
    RemoteConnection bagc;
    TSonucBilgisi sbilgi;
    RecordingMessages messages;
    DialogScript dialogs;
    // Declared last, so the tab is built after the connection, sbilgi and the recording helpers it
    // is given or that observe it.
    CariEkstreTab tab{bagc, sbilgi, {}};
};
} // namespace

class TestCariEkstre final : public QObject {
    Q_OBJECT
private slots:
    // The Turkish locale makes numbers print with a decimal comma, as in "125,00".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void showLoadsWithBalances() {
        Fixture f;
        f.Show();
        // Exactly one statement request, whose only parameter is the account number 7.
        QCOMPARE(f.Calls(QStringLiteral("CariEkstreVer")), QList<QJsonArray>{QJsonArray{7}});
        DataGrid& g = *f.tab.grid();
        QVERIFY(g.isEnabled());
        QCOMPARE(g.RowCount(), 4);
        const QStringList bakiye{f.Cell(0, "BAKIYE"), f.Cell(1, "BAKIYE"), f.Cell(2, "BAKIYE"),
                                 f.Cell(3, "BAKIYE")};
        QCOMPARE(bakiye, (QStringList{"-150,00", "-50,00", "-45,00", "-25,00"}));
        // The first row's balance is -150, and its D cell reads "A".
        QCOMPARE(f.Cell(0, "D"), QStringLiteral("A"));
        QCOMPARE(g.SummaryText(0), QStringLiteral("125,00")); // Borç
        QCOMPARE(g.SummaryText(1), QStringLiteral("150,00")); // Alacak
        // Only the borc and alacak columns have footer totals; columns 2 to 4 show none.
        for (int i = 2; i < 5; ++i)
            QCOMPARE(g.SummaryText(i), QString());
        QVERIFY(f.messages.boxes.isEmpty());
    }

    // A click on a header keeps the server's order: the balance reads top
    // to bottom.
    void headerClickDoesNotSort() {
        Fixture f;
        f.Show();
        DataGrid& g = *f.tab.grid();
        QHeaderView* header = g.View()->horizontalHeader();
        const int column = g.ColumnOfField(QStringLiteral("TURADI"));
        // The click point is 6 pixels inside the left edge of the TURADI section and halfway down
        // the header. Clicking twice covers both directions a sorting header would toggle through.
        const QPoint leftOfCaption(header->sectionViewportPosition(column) + 6, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, leftOfCaption);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, leftOfCaption);
        QStringList turler;
        for (int row = 0; row < g.RowCount(); ++row)
            turler << f.Cell(row, "TURADI");
        QCOMPARE(turler, (QStringList{"Tahsilat", "Satış Faturası", "Virman", "Tediye"}));
        QVERIFY(!g.HeaderSorting());
    }

    // The row's kind picks the window, its IDNO the document; the double
    // click and the popup item do the same.
    void rowOpensItsDocument_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("popup");
        QTest::addColumn<QString>("pencere");
        QTest::addColumn<QString>("metot");
        QTest::addColumn<int>("idno");
        // Row 0 (Tahsilat) and row 3 (Tediye) open ayrinti_tahsilat, and row 1 opens
        // ayrinti_fatura. Row 2 (Virman) has no window, so it expects no dialog and no call.
        QTest::newRow("collection, double-click") << 0 << false << "ayrinti_tahsilat"
                                                  << "Tahsilat" << 31;
        QTest::newRow("invoice, double-click") << 1 << false << "ayrinti_fatura"
                                               << "FaturaGetir" << 42;
        QTest::newRow("invoice, Hareket İncele") << 1 << true << "ayrinti_fatura"
                                                 << "FaturaGetir" << 42;
        QTest::newRow("payment, Hareket İncele") << 3 << true << "ayrinti_tahsilat"
                                                 << "Tahsilat" << 64;
        QTest::newRow("other kind opens nothing") << 2 << false << ""
                                                  << "" << 0;
    }
    void rowOpensItsDocument() {
        QFETCH(int, row);
        QFETCH(bool, popup);
        QFETCH(QString, pencere);
        QFETCH(QString, metot);
        QFETCH(int, idno);
        Fixture f;
        f.Show();
        // Clearing the log after the load leaves only the requests that opening the row causes.
        f.log->requests.clear();
        if (popup) {
            f.tab.grid()->SetFocusedRow(row);
            // The popup menu must hold exactly the one "Hareket İncele" action, so triggering
            // first() runs that action.
            QCOMPARE(f.tab.popekstre()->actions().size(), 1);
            QCOMPARE(f.tab.popekstre()->actions().first()->text(), QStringLiteral("Hareket İncele"));
            f.tab.popekstre()->actions().first()->trigger();
        } else {
            DoubleClickRow(*f.tab.grid(), row, QStringLiteral("TURADI"));
        }
        QCOMPARE(f.dialogs.names, pencere.isEmpty() ? QStringList() : QStringList{pencere});
        if (pencere.isEmpty()) {
            QVERIFY(f.log->requests.empty());
            return;
        }
        const QList<QJsonArray> calls = f.Calls(metot);
        QCOMPARE(calls.size(), 1);
        // The document id is the last parameter; for FaturaGetir the first is the account number
        // 7.
        QCOMPARE(calls[0].last(), QJsonValue(idno));
        if (metot == QLatin1String("FaturaGetir"))
            QCOMPARE(calls[0].first(), QJsonValue(7));
        QVERIFY(f.messages.boxes.isEmpty());
    }

    void noFocusedRowOpensNothing() {
        Fixture f;
        f.Show();
        f.log->requests.clear();
        // Clearing the current index leaves no focused row, so H1Click must open nothing and send
        // nothing.
        f.tab.grid()->View()->setCurrentIndex(QModelIndex());
        QVERIFY(!f.tab.grid()->HasFocusedRow());
        f.tab.H1Click();
        QVERIFY(f.dialogs.names.isEmpty());
        QVERIFY(f.log->requests.empty());
    }

    // Before any load succeeded the statement is empty; the failure is told
    // once, the grid is usable, and the next show loads. A later failure
    // keeps the rows and their balances.
    void failedLoads() {
        // The first load fails: one message box, an inactive EKSTRE dataset and zero rows. The
        // grid still stays enabled and keeps its source.
        Fixture f;
        f.basarisiz = true;
        f.Show();
        QCOMPARE(f.messages.boxes, QStringList{kBaglantiKurulamiyor});
        QVERIFY(!f.tab.EKSTRE().Active());
        QCOMPARE(f.tab.grid()->RowCount(), 0);
        QVERIFY(f.tab.grid()->isEnabled());
        QVERIFY(f.tab.grid()->Source());

        // With the reply healthy again, the next Show loads all four rows.
        f.basarisiz = false;
        f.Show();
        QCOMPARE(f.tab.grid()->RowCount(), 4);

        // A second failure adds one more box, while the four rows and the last balance of -25 stay
        // as they were.
        f.basarisiz = true;
        f.Show();
        QCOMPARE(f.messages.boxes.size(), 2);
        QCOMPARE(f.tab.grid()->RowCount(), 4);
        QCOMPARE(f.Cell(3, "BAKIYE"), QStringLiteral("-25,00"));
    }
};

QTEST_MAIN(TestCariEkstre)
#include "tst_cariekstre.moc"
