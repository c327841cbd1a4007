// Grid grouping: groups in ascending order of their value with the grid's
// sort and filters inside, group footers with several summaries, expanding
// and collapsing one group and all, the model's row mapping (checked by
// QAbstractItemModelTester), the Excel export with every group expanded, and
// grouping by dropping a header on the group-by box.
#include "kit/DataGrid.h"
#include "kit/DataSource.h"
#include "kit/GroupByBox.h"
#include "kit/XlsxExport.h"
#include "support/Missing.h"
#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace nervalo;

namespace {
// One order: a salesperson name (nullptr for a null cell), a day number and an amount, which fill
// the SATICIADI, GUN and TUTAR columns.
struct Siparis {
    const char* satici; // nullptr: null
    int gun;
    double tutar;
};

// Three salespeople (one null), Turkish order Ç < D < Ş, rows interleaved.
const Siparis kSatirlar[] = {
    {"ŞENOL", 3, 10}, {"DEMİR", 1, 5},    {"ÇETİN", 2, 7.5}, {"ŞENOL", 1, 20},
    {nullptr, 4, 1},  {"DEMİR", 2, 2.25}, {"ŞENOL", 2, 30},
};

// Appends exactly one value to each of the three columns per kSatirlar entry, so all three columns
// keep the same length of seven rows.
Table Tablo() {
    Table t;
    t.addColumn(QStringLiteral("SATICIADI"), ColumnType::Text);
    t.addColumn(QStringLiteral("GUN"), ColumnType::Int);
    t.addColumn(QStringLiteral("TUTAR"), ColumnType::Float);
    for (const Siparis& s : kSatirlar) {
        s.satici ? t.column(0).appendBytes(s.satici) : t.column(0).appendNull();
        t.column(1).appendInt(s.gun);
        t.column(2).appendDouble(s.tutar);
    }
    return t;
}

// ds holds the table, source wraps ds and grid reads through source. Members are built in
// declaration order, so source{&ds} receives a dataset that is already constructed, and grid is
// destroyed first.
struct Fixture {
    Fixture() {
        ds.SetData(Tablo());
        for (const char* f : {"SATICIADI", "GUN", "TUTAR"}) {
            GridColumn c;
            c.fieldName = QLatin1String(f);
            grid.AddColumn(c);
        }
        // The number in each summary is the grid column the result shows in. Count appears under
        // GUN, while Sum and Average share the TUTAR cell, so a footer reads like "2|7,25  3,63".
        grid.AddGroupSummary({SummaryKind::Count, {}, 1, {}});
        grid.AddGroupSummary({SummaryKind::Sum, QStringLiteral("TUTAR"), 2, QStringLiteral("0.00")});
        grid.AddGroupSummary({SummaryKind::Average, QStringLiteral("TUTAR"), 2, QStringLiteral("0.00")});
        grid.SetDataSource(&source);
        // Grouping happens after the data source is set, and every group starts collapsed.
        grid.GroupBy(0);
    }
    // Each display row as text: "H:<value>", "D:<GUN>", "F:<summaries under TUTAR>".
    QStringList Rows() const {
        QStringList rows;
        const DataGridModel& m = grid.Model();
        for (int r = 0; r < m.rowCount(); ++r) {
            // The row kind and the group number come from the model's own roles, not from cell
            // text.
            const auto kind = GridGroups::RowKind(m.index(r, 0).data(DataGridModel::RowKindRole).toInt());
            const int group = m.index(r, 0).data(DataGridModel::GroupRole).toInt();
            if (kind == GridGroups::RowKind::Header)
                rows << QStringLiteral("H:") + m.GroupText(group);
            else if (kind == GridGroups::RowKind::Footer)
                rows << QStringLiteral("F:") + m.index(r, 1).data().toString() + QLatin1Char('|') +
                            m.index(r, 2).data().toString();
            else
                rows << QStringLiteral("D:") + m.index(r, 1).data().toString();
        }
        return rows;
    }
    // The tester only reads; the grid hands its model out const.
    DataGridModel* model() { return const_cast<DataGridModel*>(&grid.Model()); }
    ClientDataSet ds;
    DataSource source{&ds};
    DataGrid grid;
};
} // namespace

class TestGridGroups final : public QObject {
    Q_OBJECT
private slots:
    // The Turkish locale gives the decimal comma in footers and the Ç < D < Ş order of the groups.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void collapsedGroupsInOrderWithFooters() {
        Fixture f;
        QAbstractItemModelTester tester(f.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // There are four groups: the null group, then ÇETİN, DEMİR and ŞENOL. Collapsed, each
        // group shows only a header and a footer, which makes 8 rows. DEMİR's average is (5 +
        // 2.25) / 2 = 3.625, shown as "3,63".
        QCOMPARE(f.grid.GroupCount(), 4);
        QCOMPARE(f.Rows(),
                 (QStringList{"H:SATICIADI : (Boş) (1)", "F:1|1,00  1,00", "H:SATICIADI : ÇETİN (1)",
                              "F:1|7,50  7,50", "H:SATICIADI : DEMİR (2)", "F:2|7,25  3,63",
                              "H:SATICIADI : ŞENOL (3)", "F:3|60,00  20,00"}));
        QVERIFY(!f.grid.View()->horizontalHeader()->isSectionHidden(1));
        QVERIFY(f.grid.View()->horizontalHeader()->isSectionHidden(0)); // the group column
    }

    void expandOneAndAllKeepsSortAndFilterInside() {
        Fixture f;
        QAbstractItemModelTester tester(f.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Groups are numbered in display order, so 3 is ŞENOL. Its rows appear in table order
        // (days 3, 1, 2), and mid(6) skips the three header and footer pairs shown before it.
        f.grid.SetGroupExpanded(3, true);
        QCOMPARE(f.Rows().mid(6),
                 (QStringList{"H:SATICIADI : ŞENOL (3)", "D:3", "D:1", "D:2", "F:3|60,00  20,00"}));
        f.grid.SortBy(1, Qt::AscendingOrder);
        QCOMPARE(f.Rows().mid(6),
                 (QStringList{"H:SATICIADI : ŞENOL (3)", "D:1", "D:2", "D:3", "F:3|60,00  20,00"}));
        // A filter narrows the groups and their footers; the open group stays open.
        f.grid.SetColumnFilter(1, {2, 3});
        QCOMPARE(f.Rows(), (QStringList{"H:SATICIADI : ÇETİN (1)", "F:1|7,50  7,50",
                                        "H:SATICIADI : DEMİR (1)", "F:1|2,25  2,25",
                                        "H:SATICIADI : ŞENOL (2)", "D:2", "D:3", "F:2|40,00  20,00"}));
        // The grid-wide sum covers only the filtered rows: 7.5 + 2.25 + 10 + 30 = 49.75.
        QCOMPARE(f.grid.SummaryValue(f.grid.AddSummary({SummaryKind::Sum, QStringLiteral("TUTAR"), 2, {}})),
                 QVariant(49.75));
        f.grid.ClearFilters();
        f.grid.ExpandAll();
        // Fully expanded, there are 4 headers, 4 footers and 7 data rows.
        QCOMPARE(f.grid.RowCount(), 4 * 2 + 7);
        // Rows 0 to 2 are the null group's header, data and footer, and row 3 is ÇETİN's header.
        f.grid.SetFocusedRow(4); // ÇETİN's row
        QCOMPARE(f.grid.FocusedValue(QStringLiteral("TUTAR")), QVariant(7.5));
        f.grid.SetFocusedRow(3); // a header row is no data row
        QVERIFY(!f.grid.FocusedValue(QStringLiteral("TUTAR")).isValid());
        f.grid.CollapseAll();
        QCOMPARE(f.grid.RowCount(), 8);
        // GroupBy(-1) ungroups, leaving the seven plain rows and showing the group column again.
        f.grid.GroupBy(-1);
        QCOMPARE(f.grid.RowCount(), 7);
        QVERIFY(!f.grid.View()->horizontalHeader()->isSectionHidden(0));
    }

    void clickOnHeaderRowToggles() {
        Fixture f;
        f.grid.resize(600, 400);
        // The grid must be shown and exposed so that visualRect returns real geometry and the
        // click lands on the viewport.
        f.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
        QTableView* view = f.grid.View();
        // While collapsed, row 4 is DEMİR's header, after the null group's header and footer and
        // ÇETİN's header and footer. Column 1 is used because column 0 is hidden.
        const QRect header = view->visualRect(f.grid.Model().index(4, 1)); // DEMİR
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, header.center());
        QVERIFY(f.grid.GroupExpanded(2));
        // Expanding DEMİR adds its two data rows to the eight collapsed rows.
        QCOMPARE(f.grid.RowCount(), 10);
        QTest::keyClick(view, Qt::Key_Left);
        QVERIFY(!f.grid.GroupExpanded(2));
    }

    // This test builds its own grid with no grouping or summaries, with 120-pixel columns so that
    // header coordinates are predictable.
    void dropHeaderOnGroupBox() {
        ClientDataSet ds;
        ds.SetData(Tablo());
        DataSource source(&ds);
        DataGrid grid;
        for (const char* fld : {"SATICIADI", "GUN", "TUTAR"}) {
            GridColumn c;
            c.fieldName = QLatin1String(fld);
            c.width = 120;
            grid.AddColumn(c);
        }
        grid.SetDataSource(&source);
        grid.SetGroupByBox(true);
        grid.resize(600, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QWidget* header = grid.View()->horizontalHeader()->viewport();
        // x = 60 is the middle of the first 120-pixel section.
        const QPoint press(60, 10); // SATICIADI
        QTest::mousePress(header, Qt::LeftButton, {}, press);
        // Mouse events go to the header viewport, so the centre of the group box is mapped into
        // that viewport's coordinates before the release.
        const QPoint box = header->mapFrom(&grid, grid.GroupBox()->geometry().center());
        QTest::mouseRelease(header, Qt::LeftButton, {}, box);
        // QTRY_COMPARE keeps polling while the event loop runs, in case grouping follows the drop
        // only later.
        QTRY_COMPARE(grid.GroupColumn(), 0);
        QCOMPARE(grid.GroupBox()->Caption(), QStringLiteral("SATICIADI"));
        QCOMPARE(grid.GroupCount(), 4);
    }

    void exportWritesEveryGroupExpanded() {
        Fixture f;
        // Only group 1 is expanded on screen, yet the export is expected to hold every data row.
        f.grid.SetGroupExpanded(1, true);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("g.xlsx"));
        ExportGridToXlsx(f.grid, path);
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            NERVALO_SKIP_MISSING(QStringLiteral("unzip, to read the .xlsx back"));
        QProcess unzip;
        // unzip -p writes one member of the archive to standard output; in an .xlsx package the
        // first worksheet lives at xl/worksheets/sheet1.xml.
        unzip.start(QStringLiteral("unzip"),
                    {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
        QVERIFY(unzip.waitForFinished());
        const QByteArray sheet = unzip.readAllStandardOutput();
        // Header row, four caption rows and every data row.
        QCOMPARE(sheet.count("<row "), 1 + 4 + 7);
    }
};

QTEST_MAIN(TestGridGroups)
#include "tst_gridgroups.moc"
