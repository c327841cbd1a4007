// Sales-report figures, offscreen: a distributor's received-order report of
// 200,000 rows in 40 salesperson groups loaded into a grid grouped by
// salesperson with its group footers, from attach to painted with every
// group collapsed; expanding one group until painted; the sold-items report
// of 50,000 rows with its four footer sums; and the backorder totals over
// 100,000 lines, each running sum rounded after every addition.
#include "kit/ClientDataSet.h"
#include "kit/DataGrid.h"
#include "kit/DataSource.h"
#include "sales/Tbakiyesiparisler.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <cstdio>

using namespace nervalo;

namespace {
// The salesperson is (r·7919) mod groups. 7919 shares no factor with 40, so each run of 40 rows
// hits all 40 groups once, and 200,000 rows give exactly 5,000 rows per group, spread through the
// table rather than adjacent.
Table Siparisler(int rows, int groups) {
    Table t;
    t.addColumn(QStringLiteral("SATICIADI"), ColumnType::Text);
    t.addColumn(QStringLiteral("TARIH"), ColumnType::Date);
    t.addColumn(QStringLiteral("CARIADI"), ColumnType::Text);
    t.addColumn(QStringLiteral("VERGI"), ColumnType::Float);
    t.addColumn(QStringLiteral("NETTUTAR"), ColumnType::Float);
    t.addColumn(QStringLiteral("TUTAR"), ColumnType::Float);
    for (int r = 0; r < rows; ++r) {
        const QByteArray satici = "SATICI ŞÜĞ " + QByteArray::number((r * 7919) % groups);
        t.column(0).appendBytes(satici.toStdString());
        // The date takes 365 distinct values cycling with the row number.
        t.column(1).appendDouble(45000 + r % 365);
        t.column(2).appendBytes(("CARİ " + QByteArray::number(r % 5000)).toStdString());
        // Tax is 20 % of net and total is 1.2 × net. For r = 5, net is 6.85, tax 1.37 and total
        // 8.22.
        const double net = (r % 1000) * 1.37;
        t.column(3).appendDouble(net * 0.2);
        t.column(4).appendDouble(net);
        t.column(5).appendDouble(net * 1.2);
    }
    return t;
}

// Builds four text columns followed by four float columns. Float column c holds (r mod
// 97)·(c−3)·1.11, so column 7 is four times column 4.
Table Stoklar(int rows) {
    Table t;
    for (const char* f : {"BARKOD", "KOD", "ADI", "DEPARTMAN"})
        t.addColumn(QLatin1String(f), ColumnType::Text);
    for (const char* f : {"MIKTAR", "NETTUTAR", "TLVERGI", "TUTAR"})
        t.addColumn(QLatin1String(f), ColumnType::Float);
    for (int r = 0; r < rows; ++r) {
        t.column(0).appendBytes(("869" + QByteArray::number(r)).toStdString());
        t.column(1).appendBytes(("K" + QByteArray::number(r)).toStdString());
        t.column(2).appendBytes(("PARÇA " + QByteArray::number(r)).toStdString());
        t.column(3).appendBytes(("DEP " + QByteArray::number(r % 12)).toStdString());
        for (int c = 4; c < 8; ++c)
            t.column(c).appendDouble((r % 97) * (c - 3) * 1.11);
    }
    return t;
}

// TUTAR cycles over 1,000 values and INDIRIMTUTAR over 100, so the running totals grow steadily
// across all 100,000 lines.
Table Bakiyeler(int rows) {
    Table t;
    t.addColumn(QStringLiteral("TUTAR"), ColumnType::Float);
    t.addColumn(QStringLiteral("INDIRIMTUTAR"), ColumnType::Float);
    for (int r = 0; r < rows; ++r) {
        t.column(0).appendDouble((r % 1000) * 3.333);
        t.column(1).appendDouble((r % 100) * 0.125);
    }
    return t;
}

// Adds one 100-pixel column per field in the given order, so grid column indexes match table
// column indexes (5 is TUTAR in the orders grid). The grid has no parent, and the caller deletes
// it.
DataGrid* Grid(const QStringList& fields) {
    auto* grid = new DataGrid;
    for (const QString& f : fields) {
        GridColumn c;
        c.fieldName = f;
        c.width = 100;
        grid->AddColumn(c);
    }
    grid->resize(1366, 700);
    grid->show();
    return grid;
}

// Repaints the viewport synchronously, then processes pending events, so queued work is also done
// before the timer is read.
void Paint(DataGrid& grid) {
    grid.View()->viewport()->repaint();
    QApplication::processEvents();
}
} // namespace

int main(int argc, char** argv) {
    // Set before QApplication is created, so the offscreen platform is the one it loads.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QElapsedTimer t;

    ClientDataSet siparis;
    siparis.SetData(Siparisler(200000, 40));
    DataSource siparisKaynak(&siparis);
    DataGrid* g = Grid({"SATICIADI", "TARIH", "CARIADI", "VERGI", "NETTUTAR", "TUTAR"});
    // Footers show a count under column 1 and the TUTAR sum under column 5. The same pair is added
    // per group.
    g->AddSummary({SummaryKind::Count, {}, 1, {}});
    g->AddSummary({SummaryKind::Sum, QStringLiteral("TUTAR"), 5, {}});
    g->AddGroupSummary({SummaryKind::Count, {}, 1, {}});
    g->AddGroupSummary({SummaryKind::Sum, QStringLiteral("TUTAR"), 5, {}});
    g->GroupBy(0);
    // Grouping and an empty paint happen before the timer starts, so only attaching the data,
    // collapsing and painting are timed.
    Paint(*g);
    t.start();
    g->SetDataSource(&siparisKaynak);
    g->CollapseAll();
    Paint(*g);
    std::printf("received orders, 200,000 rows in %d groups: load to painted, all collapsed  %6.1f ms\n",
                g->GroupCount(), t.nsecsElapsed() / 1e6);
    t.start();
    // The printed row count is that group's count, which comes to 5,000 from the row distribution
    // above.
    g->SetGroupExpanded(17, true);
    Paint(*g);
    std::printf("expanding one group (%d rows) until painted                            %6.1f ms\n",
                g->Model().Groups().GroupAt(17).count, t.nsecsElapsed() / 1e6);
    t.start();
    // Column 5 is TUTAR.
    g->SortBy(5, Qt::DescendingOrder);
    Paint(*g);
    std::printf("sorting by TUTAR inside the groups until painted                       %6.1f ms\n",
                t.nsecsElapsed() / 1e6);

    ClientDataSet stok;
    stok.SetData(Stoklar(50000));
    DataSource stokKaynak(&stok);
    DataGrid* s = Grid({"BARKOD", "KOD", "ADI", "DEPARTMAN", "MIKTAR", "NETTUTAR", "TLVERGI", "TUTAR"});
    // Each sum takes the field name from its own grid column, so columns 4 to 7 sum MIKTAR,
    // NETTUTAR, TLVERGI and TUTAR.
    for (int c = 4; c < 8; ++c)
        s->AddSummary({SummaryKind::Sum, s->Column(c).fieldName, c, {}});
    Paint(*s);
    t.start();
    s->SetDataSource(&stokKaynak);
    Paint(*s);
    std::printf("sold items, 50,000 rows with four sums: load to painted                %6.1f ms\n",
                t.nsecsElapsed() / 1e6);

    const Table bakiye = Bakiyeler(100000);
    t.start();
    // Only the calculation is timed. genelToplam is printed so results can be compared across
    // runs.
    const BakiyeToplamlari toplam = BakiyeToplamHesapla(bakiye);
    std::printf("backorder totals over 100,000 lines (rounded per addition)            %6.1f ms  (%.2f)\n",
                t.nsecsElapsed() / 1e6, toplam.genelToplam);
    // Both grids were created without a parent, so they are deleted here.
    delete g;
    delete s;
    return 0;
}
