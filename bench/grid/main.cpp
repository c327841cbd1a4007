// Data grid figures on a generated 1,000,000 × 40 dataset, offscreen: attach
// and first paint, sorts by an int, a double and a Turkish text column, find
// filters on one column and on every column, typed keystroke by keystroke
// (the first keystroke after a load, then each further one), with a word and
// with a number, scrolling to the end, bytes per cell, and the longest
// main-thread stall while a 20,000-row list is loaded with the loading
// protocol.
#include "kit/ClientDataSet.h"
#include "kit/DataGrid.h"
#include "kit/DataSource.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <thread>

using namespace nervalo;

namespace {

// 10 int, 10 double, 4 bool, 16 Turkish texts (part names, two-word names,
// codes); about 2 % nulls.
Table MakeTable(int rows) {
    static const char* words[] = {"YAĞ",    "FİLTRE", "BALATA", "ŞANZIMAN", "GÖSTERGE", "ÇAMURLUK",
                                  "AYNA",   "KAPI",   "DİSK",   "SOĞUTMA",  "ÖN",       "ARKA",
                                  "SAĞ",    "SOL",    "ÜST",    "ALT",      "ıŞIK",     "CONTA",
                                  "RULMAN", "İTİCİ",  "KAYIŞ",  "KÖRÜK",    "POMPA",    "ZİNCİR"};
    constexpr int kWords = int(std::size(words));
    Table t;
    for (int c = 0; c < 10; ++c)
        t.addColumn(QStringLiteral("I%1").arg(c), ColumnType::Int);
    for (int c = 0; c < 10; ++c)
        t.addColumn(QStringLiteral("D%1").arg(c), ColumnType::Float);
    for (int c = 0; c < 4; ++c)
        t.addColumn(QStringLiteral("B%1").arg(c), ColumnType::Bool);
    for (int c = 0; c < 16; ++c)
        t.addColumn(QStringLiteral("T%1").arg(c), ColumnType::Text);
    t.reserve(rows);
    std::uint32_t x = 12345;
    auto next = [&x] { return x = x * 1664525u + 1013904223u; };
    char buffer[64];
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 40; ++c) {
            Column& col = t.column(c);
            if (next() % 50 == 0) {
                col.appendNull();
                continue;
            }
            if (c < 10) {
                col.appendInt(static_cast<std::int32_t>(next() % 100000));
            } else if (c < 20) {
                col.appendDouble((next() % 1000000) / 100.0);
            } else if (c < 24) {
                col.appendBool(next() & 1);
            } else if (c % 3 == 0) {
                const int n = std::snprintf(buffer, sizeof buffer, "%s %s", words[next() % kWords],
                                            words[next() % kWords]);
                col.appendBytes(std::string_view(buffer, std::size_t(n)));
            } else if (c % 3 == 1) {
                const int n = std::snprintf(buffer, sizeof buffer, "K%06u", next() % 1000000);
                col.appendBytes(std::string_view(buffer, std::size_t(n)));
            } else {
                col.appendBytes(words[next() % kWords]);
            }
        }
    }
    return t;
}

void AddColumns(DataGrid& grid, const Table& table) {
    for (int c = 0; c < table.columnCount(); ++c) {
        GridColumn column;
        column.fieldName = table.column(c).name();
        column.tag = 1;
        column.width = 90;
        column.kind = table.column(c).type() == ColumnType::Bool ? CellKind::CheckBox : CellKind::Label;
        grid.AddColumn(column);
    }
}

template <class F> double Ms(F f) {
    QElapsedTimer timer;
    timer.start();
    f();
    return double(timer.nsecsElapsed()) / 1e6;
}

void Print(const char* what, double value, const char* unit, const char* goal = "") {
    std::printf("%-52s %10.1f %s%s%s\n", what, value, unit, *goal ? "   goal " : "", goal);
    std::fflush(stdout);
}

// Runs the event loop and measures the longest gap between timer ticks of
// 1 ms while `work` runs on the main thread's event loop.
class StallMeter final {
public:
    void start() {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        last_.start();
        timer_.start();
    }
    void tick() {
        longest_ = std::max(longest_, double(last_.nsecsElapsed()) / 1e6);
        last_.restart();
    }
    double longest() const { return longest_; }

private:
    QTimer timer_;
    QElapsedTimer last_;
    double longest_ = 0;
};

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Warm-process figures: keep freed memory instead of returning it.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("tr_TR")));
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    std::printf("data grid, %d rows x 40 columns (10 int, 10 double, 4 bool, 16 text)\n", rows);

    ClientDataSet ds;
    Print("generate the dataset", Ms([&] { ds.SetData(MakeTable(rows)); }), "ms");
    for (int c = 10; c < 20; ++c)
        ds.Fields(c).SetDisplayFormat(QStringLiteral("#,###,##0.00"));
    DataSource source(&ds);
    DataGrid grid;
    AddColumns(grid, ds.Data());
    grid.SetRowHeight(24);
    grid.SetFilterButtons(true);
    grid.AddSummary({SummaryKind::Count, {}, -1, {}});
    grid.AddSummary({SummaryKind::Sum, QStringLiteral("D0"), 10, {}});
    grid.resize(1600, 900);
    grid.show();
    app.processEvents();

    const double attach = Ms([&] { grid.SetDataSource(&source); });
    const double firstPaint = Ms([&] { grid.grab(); });
    Print("attach (index, footer sums)", attach, "ms");
    Print("first paint (grab)", firstPaint, "ms", "<= 25 ms");
    Print("attach + first paint", attach + firstPaint, "ms");

    Print("sort by int", Ms([&] { grid.SortBy(0, Qt::AscendingOrder); }), "ms", "<= 100 ms");
    Print("sort by int, descending", Ms([&] { grid.SortBy(0, Qt::DescendingOrder); }), "ms", "<= 100 ms");
    Print("sort by double", Ms([&] { grid.SortBy(10, Qt::AscendingOrder); }), "ms");
    Print("sort by Turkish text (words)", Ms([&] { grid.SortBy(26, Qt::AscendingOrder); }), "ms",
          "<= 2000 ms");
    Print("sort by Turkish text (two-word names)", Ms([&] { grid.SortBy(24, Qt::AscendingOrder); }), "ms",
          "<= 2000 ms");
    Print("paint after sort", Ms([&] { grid.grab(); }), "ms");
    const double cells = double(rows) * 40;
    Print("grid index bytes per cell (sorted)", double(grid.Model().Index().memoryBytes()) / cells, "B");
    Print("back to dataset order", Ms([&] { grid.SortBy(-1, Qt::AscendingOrder); }), "ms");

    // Each keystroke of `typed`: the first searches every row (nothing is
    // prepared per load), the later ones only the rows that matched before.
    const auto type = [&](const QString& typed, int column, const char* what) {
        for (qsizetype n = 1; n <= typed.size(); ++n) {
            const QString text = typed.left(n);
            const double ms = Ms([&] { grid.SetFindText(text, column); });
            const QByteArray label =
                QStringLiteral("%1, \"%2\"%3 (%4 rows)")
                    .arg(QLatin1String(what), text, n == 1 ? QStringLiteral(", first keystroke") : QString())
                    .arg(grid.RowCount())
                    .toUtf8();
            Print(label.constData(), ms, "ms", column >= 0 ? "<= 10 ms" : "<= 500 ms");
        }
        grid.SetFindText({});
    };
    type(QStringLiteral("filtre"), 26, "filter one text column");
    type(QStringLiteral("filtre"), -1, "filter all columns");
    type(QStringLiteral("12,5"), -1, "filter all columns");
    grid.SetFindText(QStringLiteral("yağ")); // so that nothing narrows the next search
    Print("filter all columns, \"12,5\" pasted at once",
          Ms([&] { grid.SetFindText(QStringLiteral("12,5")); }), "ms", "<= 500 ms");
    Print("clear the filter", Ms([&] { grid.SetFindText({}); }), "ms");

    Print("scroll to the end and paint", Ms([&] {
              grid.View()->scrollToBottom();
              grid.grab();
          }),
          "ms");

    Print("dataset bytes per cell", double(ds.Data().memoryBytes()) / cells, "B", "<= 12 B");
    grid.SetFindText(QStringLiteral("filtre"));
    Print("grid index bytes per cell (filtered)", double(grid.Model().Index().memoryBytes()) / cells, "B");

    // A 20,000-row list loaded with the loading protocol: detach, load on a
    // worker, attach again; the search tab itself is not measured here.
    grid.SetDataSource(nullptr);
    grid.ClearFilters();
    grid.SortBy(-1, Qt::AscendingOrder);
    ClientDataSet small;
    DataSource smallSource(&small);
    grid.SetDataSource(&smallSource);
    StallMeter meter;
    meter.start();
    bool done = false;
    QTimer::singleShot(20, [&] {
        grid.BeginUpdate();
        grid.SetDataSource(nullptr);
        std::thread([&] {
            small.DisableControls();
            small.SetData(MakeTable(20000));
            small.EnableControls();
            QMetaObject::invokeMethod(&grid, [&] {
                grid.SetDataSource(&smallSource);
                grid.EndUpdate();
                grid.repaint();
                QTimer::singleShot(50, [&] { done = true; });
            });
        }).detach();
    });
    while (!done)
        app.processEvents(QEventLoop::WaitForMoreEvents);
    Print("stand-in: longest main-thread stall, 20,000-row load", meter.longest(), "ms", "< 50 ms");
    return 0;
}
