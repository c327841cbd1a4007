// The stock movements window: its packet in the grid, the footer's counts
// and averages, its columns, size and "Kapat".
#include "catalogue/Thareket_stok.h"
#include "kit/DataGrid.h"
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace nervalo;

namespace {
const QStringList kAveraged{"NETBIRIMFIYAT", "NETTLTUTAR", "KDVDAHILBIRIMFIYAT", "KDVDAHILTUTAR"};

// Movements with MIKTAR and the averaged columns; each row's values are
// given in that order.
Table Movements(const QList<QList<double>>& rows) {
    Table t;
    t.addColumn(QStringLiteral("TARIH"), ColumnType::Date);
    t.addColumn(QStringLiteral("TURU"), ColumnType::Text);
    t.addColumn(QStringLiteral("MIKTAR"), ColumnType::Float);
    for (const QString& name : kAveraged)
        t.addColumn(name, ColumnType::Float);
    for (const QList<double>& r : rows) {
        t.column(0).appendDouble(45000);
        t.column(1).appendBytes("Satış Faturası");
        for (int c = 0; c < r.size(); ++c)
            t.column(2 + c).appendDouble(r[c]);
    }
    return t;
}

// The footer summary under a column, by field; -1 when none.
int SummaryUnder(const DataGrid& grid, const QString& field) {
    for (int i = 0; i < grid.Footer().Count(); ++i)
        if (grid.Footer().Summary(i).column == grid.ColumnOfField(field))
            return i;
    return -1;
}
} // namespace

class TestStockMovements final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void footer_data() {
        QTest::addColumn<QList<QList<double>>>("rows");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<QVariant>>("averages"); // in kAveraged order; invalid: empty
        QTest::newRow("no movements") << QList<QList<double>>{} << 0 << QList<QVariant>{{}, {}, {}, {}};
        QTest::newRow("three lines: averages, not totals")
            << QList<QList<double>>{{1, 10, 10, 12, 12}, {2, 20, 40, 24, 48}, {5, 30, 150, 36, 180}} << 3
            << QList<QVariant>{20.0, 200.0 / 3, 24.0, 80.0};
    }
    void footer() {
        QFETCH(QList<QList<double>>, rows);
        QFETCH(int, count);
        QFETCH(QList<QVariant>, averages);
        Thareket_stok w(nullptr, Movements(rows));
        w.show();
        DataGrid* grid = w.cxGrid1();
        QCOMPARE(grid->RowCount(), count);
        // Two counts bound to no column and one under MIKTAR.
        int counts = 0;
        for (int i = 0; i < grid->Footer().Count(); ++i)
            if (grid->Footer().Summary(i).kind == SummaryKind::Count) {
                ++counts;
                QCOMPARE(grid->SummaryValue(i).toInt(), count);
            }
        QCOMPARE(counts, 3);
        QCOMPARE(grid->Footer().Summary(SummaryUnder(*grid, QStringLiteral("MIKTAR"))).kind,
                 SummaryKind::Count);
        for (int i = 0; i < kAveraged.size(); ++i) {
            const int s = SummaryUnder(*grid, kAveraged[i]);
            QCOMPARE(grid->Footer().Summary(s).kind, SummaryKind::Average);
            if (averages[i].isValid())
                QCOMPARE(grid->SummaryValue(s).toDouble(), averages[i].toDouble());
            else
                QVERIFY(!grid->SummaryValue(s).isValid());
        }
    }

    void windowAndColumns() {
        Thareket_stok w(nullptr, Movements({{1, 2, 3, 4, 5}}));
        QCOMPARE(w.windowTitle(), QStringLiteral("Stok Hareketleri"));
        QCOMPARE(w.size(), QSize(1857, 619));
        DataGrid* grid = w.cxGrid1();
        // Headers are the field names; every column is offered, hidden ones too.
        QCOMPARE(grid->ColumnCount(), 28);
        QCOMPARE(grid->ChooserColumns().size(), 28);
        const int miktar = grid->ColumnOfField(QStringLiteral("MIKTAR"));
        QCOMPARE(grid->Column(miktar).HeaderText(), QStringLiteral("MIKTAR"));
        QVERIFY(!grid->Column(grid->ColumnOfField(QStringLiteral("INDIRIM1"))).visible);
        QCOMPARE(grid->ColumnWidth(grid->ColumnOfField(QStringLiteral("INDIRIM1"))), 79);
        QCOMPARE(grid->RowHeight(), 40);
        QCOMPARE(grid->Colors().header, QColor(0x3D, 0x41, 0x4A));
        // No display format: numbers show as they are.
        QCOMPARE(
            grid->Model().data(grid->Model().index(0, grid->ColumnOfField(QStringLiteral("NETTLTUTAR")))),
            QVariant(QStringLiteral("3")));

        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A screen narrower than the design (offscreen: 800 × 600): the
        // window fits its work area, "Kapat" inside it.
        const QRect area = w.screen()->availableGeometry();
        QVERIFY2(area.width() < 1857, "the test screen is wider than the window");
        QVERIFY(area.contains(w.frameGeometry()));
        auto* kapat = w.findChild<QPushButton*>(QStringLiteral("Button1"));
        QVERIFY(area.contains(QRect(kapat->mapToGlobal(QPoint(0, 0)), kapat->size())));
        w.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        QVERIFY(!w.isVisible());
    }
};

QTEST_MAIN(TestStockMovements)
#include "tst_stockmovements.moc"
