// A large dealer's statement: 100,000 movements. Prints, in one run,
//  - the running balance (Edit/Post of BAKIYE and D on every row) against a
//    plain loop over the typed columns doing the same writes, and their ratio;
//  - the time from the answer's arrival to the balances computed and the
//    statement grid painted, with the real tab loading from a local stand-in
//    that answers CariEkstreVer as the server does;
//  - the longest main-thread stall while the tab loads.
#include "account/CariEkstreTab.h"
#include "account/EkstreHesap.h"
#include "codec/TableCodec.h"
#include "kit/DataGrid.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <httplib.h>
#include <thread>

using namespace nervalo;

namespace {
// Each generated statement has this many movements, and the tab check below expects exactly this
// row count in the grid.
constexpr int kRows = 100000;
// Odd, so the median is a single measured run: with 7 timings, Median takes index 3 of the sorted
// list.
constexpr int kRepeats = 7;

// A statement as the server sends it: invoices, returns and collections.
Table Statement() {
    Table t;
    const std::pair<const char*, ColumnType> columns[] = {
        {"CARINO", ColumnType::Int}, {"TARIH", ColumnType::Date},   {"TURADI", ColumnType::Text},
        {"EVRAK", ColumnType::Text}, {"BORC", ColumnType::Float},   {"ALACAK", ColumnType::Float},
        {"KUR", ColumnType::Text},   {"BAKIYE", ColumnType::Float}, {"D", ColumnType::Text},
        {"IDNO", ColumnType::Int},   {"ACIKLAMA", ColumnType::Text}};
    for (const auto& [name, type] : columns)
        t.addColumn(QLatin1String(name), type);
    const char* kinds[] = {"Satış Faturası", "Tahsilat", "Satış İade Faturası", "Tediye"};
    // Rows cycle through the four kinds by r % 4. Invoices (k 0) and Tediye (k 3) go to BORC, and
    // Tahsilat and returns (k 1, 2) go to ALACAK at 0.97 of the amount. For r = 1, amount = 100 +
    // 37/7 ≈ 105.29, so ALACAK ≈ 102.13. TARIH advances one day every 50 rows. BAKIYE and D start
    // as 0 and empty, to be filled by the balance walk.
    for (int r = 0; r < kRows; ++r) {
        const int k = r % 4;
        const double amount = 100 + (r * 37 % 9000) / 7.0;
        t.column(0).appendInt(1);
        t.column(1).appendDouble(44000 + r / 50);
        t.column(2).appendBytes(kinds[k]);
        t.column(3).appendBytes("FTR" + std::to_string(100000 + r));
        t.column(4).appendDouble(k == 0 || k == 3 ? amount : 0);
        t.column(5).appendDouble(k == 1 || k == 2 ? amount * 0.97 : 0);
        t.column(6).appendBytes("TL");
        t.column(7).appendDouble(0);
        t.column(8).appendBytes("");
        t.column(9).appendInt(r + 1);
        t.column(10).appendBytes(k == 1 ? "Kredi kartı ile tahsilat" : "B2B siparişi");
    }
    return t;
}

// The same arithmetic and writes without the dataset: typed columns only.
void PlainLoop(Table& t) {
    Column& borc = t.column(t.indexOf(u"BORC"));
    Column& alacak = t.column(t.indexOf(u"ALACAK"));
    Column& bakiye = t.column(t.indexOf(u"BAKIYE"));
    Column& d = t.column(t.indexOf(u"D"));
    double b = 0;
    // The running balance is carried in b. D becomes "B" while the balance is positive, "A" while
    // negative, and " " at zero. Row 0 adds 100 (B); row 1 subtracts about 102.13, leaving about
    // -2.13 (A).
    for (int r = 0, n = t.rowCount(); r < n; ++r) {
        b = b + (borc.doubleAt(r) - alacak.doubleAt(r));
        bakiye.setDouble(r, b);
        d.setBytes(r, b > 0 ? "B" : (b < 0 ? "A" : " "));
    }
}

// Takes the vector by value, so sorting leaves the caller's timings in their measured order.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Print(const char* what, double value, const char* unit, const char* goal = "") {
    std::printf("%-62s %10.2f %-3s %s\n", what, value, unit, goal);
    std::fflush(stdout);
}

// Notes when the grid's rows were last painted.
class PaintWatch final : public QObject {
public:
    // Unset means no paint times are recorded.
    QElapsedTimer* clock = nullptr;
    // Stays -1 until a paint reaches the watched widget after the last reset, which the tab check
    // treats as a failed run.
    qint64 lastPaintNs = -1;

protected:
    // Notes the time when a paint event reaches the viewport. It returns false in every case, so
    // the viewport still handles each event itself.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && clock) {
            const bool r = QObject::eventFilter(o, e);
            lastPaintNs = clock->nsecsElapsed();
            return r;
        }
        return false;
    }
};
} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));

    const Table answer = Statement();
    // Each repeat below loads this prepared table afresh, so no run starts from balances written
    // by an earlier one.
    const Table prepared = EkstreHazirla(answer);

    // 1. The balance walk against the plain loop.
    std::vector<double> walk, plain;
    for (int i = 0; i < kRepeats; ++i) {
        ClientDataSet ds;
        ds.SetData(prepared);
        QElapsedTimer t;
        t.start();
        BakiyeHesapla(ds);
        walk.push_back(double(t.nsecsElapsed()) / 1e6);

        // A fresh copy gives the plain loop the same starting columns as the dataset walk.
        Table copy = prepared;
        t.restart();
        PlainLoop(copy);
        plain.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const double walkMs = Median(walk);
    const double plainMs = Median(plain);
    std::printf("statement of %d movements (median of %d runs)\n", kRows, kRepeats);
    Print("BakiyeHesapla, Edit/Post of BAKIYE and D per row", walkMs, "ms", "<= 30 ms");
    Print("plain loop over the typed columns, same writes", plainMs, "ms");
    Print("ratio BakiyeHesapla / plain loop", walkMs / plainMs, "x", "<= 3 x");

    // 2. The real tab loading from a stand-in.
    const QByteArray binary = EncodeTableBinary(answer);
    std::atomic<qint64> answeredNs{-1};
    QElapsedTimer clock;
    clock.start();
    httplib::Server standIn;
    standIn.Get("/datasnap/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"server\":\"nervalo-server\",\"methods\":49}", "application/json");
    });
    standIn.Post("/datasnap/TServerMethods1/CariEkstreVer",
                 [&](const httplib::Request&, httplib::Response& res) {
                     res.set_content(binary.constData(), std::size_t(binary.size()), kBinaryTableContentType);
                     answeredNs = clock.nsecsElapsed();
                 });
    // Binds to a free loopback port. Serving runs on its own thread so the main thread stays free
    // for the Qt event loop the tab needs.
    const int port = standIn.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { standIn.listen_after_bind(); });

    RemoteConnection bagc;
    bagc.SetParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    bagc.SetParam(QStringLiteral("Port"), QString::number(port));
    TSonucBilgisi sbilgi;
    sbilgi.SetCARINO(1);
    CariEkstreTab tab(bagc, sbilgi, {});
    tab.resize(1350, 560);
    tab.show();
    PaintWatch watch;
    watch.clock = &clock;
    // Installed on the viewport, where the grid's rows are painted, not on the tab as a whole.
    tab.grid()->View()->viewport()->installEventFilter(&watch);

    int status = 0;
    for (int run = 1; run <= 3; ++run) {
        double longest = 0;
        qint64 last = clock.nsecsElapsed();
        // A 1 ms timer on the main thread: the widest gap between two timeouts is the longest time
        // the thread was kept from its events.
        QTimer ticks;
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, double(now - last) / 1e6);
            last = now;
        });
        // Reset for each run so the figures and checks below see only this load.
        answeredNs = -1;
        watch.lastPaintNs = -1;
        last = clock.nsecsElapsed();
        ticks.start();
        // Starts the load; the loop then pumps events until the tab reports it is done.
        tab.sccariekstreShow();
        while (tab.Loading())
            app.processEvents(QEventLoop::WaitForMoreEvents);
        // The repaint that follows belongs to the load too.
        QTimer::singleShot(100, [&] { ticks.stop(); });
        while (ticks.isActive())
            app.processEvents(QEventLoop::WaitForMoreEvents);
        if (tab.grid()->RowCount() != kRows || watch.lastPaintNs < 0 || answeredNs < 0) {
            std::fprintf(stderr, "the statement shows %d rows, not %d\n", tab.grid()->RowCount(), kRows);
            status = 1;
            break;
        }
        std::printf("tab load, run %d\n", run);
        Print("answer sent to balances computed and grid painted",
              double(watch.lastPaintNs - answeredNs) / 1e6, "ms", "<= 300 ms");
        Print("longest main-thread stall during the load", longest, "ms", "<= 50 ms");
    }
    standIn.stop();
    serving.join();
    return status;
}
