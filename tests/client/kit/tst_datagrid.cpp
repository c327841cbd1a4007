// The data grid over a client dataset: the model's consistency through loads,
// filters, sorts and detached reloads; footer summaries; the focused row's key
// after sorting and filtering; the width rule and update brackets; the column
// chooser; incremental search; icon, check-box and program-drawn cells; fixed
// row heights; the header's filter lists.
#include "GridSamples.h"
#include "kit/ClientDataSet.h"
#include "kit/DataGrid.h"
#include "kit/DataSource.h"
#include "kit/WidthRule.h"
#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <thread>

using namespace nervalo;
using nervalo::testing::StockRows;
using nervalo::testing::StockTable;

namespace {

constexpr const char* kAmount = "#,###,##0.00";

// Builds one solid 24×24 icon per index, with the hue stepped by 36 degrees. Each of the ten
// swatches is a separate QIcon, so their cacheKey values tell apart which image a cell shows.
QIcon Swatch(int i) {
    QPixmap p(24, 24);
    p.fill(QColor::fromHsv(i * 36, 255, 255));
    return QIcon(p);
}

// Columns: 0 STOK_STOKNO (hidden, not offered), 1 ADI "Açıklama", 2 FIYAT
// "Fiyat", 3 DURUM icon, 4 "Fiyat Bilgisi" bound to no field.
void AddStockColumns(DataGrid& grid) {
    // The tag values set below act as width-rule weights: widthRuleOnGrid gives ADI, FIYAT and
    // DURUM the weights 3, 2 and 1. This column's fixed width of 84 is what the hidden-column
    // checks expect it to keep.
    GridColumn key;
    key.fieldName = QStringLiteral("STOK_STOKNO");
    key.visible = false;
    key.inChooser = false;
    key.tag = 1;
    key.width = 84;
    grid.AddColumn(key);
    GridColumn adi;
    adi.fieldName = QStringLiteral("ADI");
    adi.caption = QStringLiteral("Açıklama");
    adi.tag = 3;
    adi.wordWrap = true;
    grid.AddColumn(adi);
    GridColumn fiyat;
    fiyat.fieldName = QStringLiteral("FIYAT");
    fiyat.caption = QStringLiteral("Fiyat");
    fiyat.tag = 2;
    fiyat.alignment = Qt::AlignRight | Qt::AlignVCenter;
    grid.AddColumn(fiyat);
    GridColumn durum;
    durum.fieldName = QStringLiteral("DURUM");
    durum.caption = QStringLiteral("Durum");
    durum.tag = 1;
    durum.kind = CellKind::Icon;
    durum.alignment = Qt::AlignCenter;
    for (int i = 0; i < 10; ++i)
        durum.images << Swatch(i);
    // Item values mix integers with the strings "1" and "5". The icon lookup in iconAndCheckCells
    // still resolves DURUM 1 and 5 through them, so matching goes by value and not by variant
    // type.
    durum.items = {{0, QStringLiteral("Yok"), 4},
                   {QStringLiteral("1"), QStringLiteral("Var"), 0},
                   {2, QStringLiteral("Telefon Açınız"), 8},
                   {3, QStringLiteral("Yolda"), 2},
                   {4, QStringLiteral("Özel Sipariş"), 1},
                   {QStringLiteral("5"), QStringLiteral("Tedarik Sürecinde"), 5}};
    grid.AddColumn(durum);
    // Bound to no field, so the model has nothing to read for this column. The width tests give it
    // weight 2 but hide it first.
    GridColumn bilgi;
    bilgi.caption = QStringLiteral("Fiyat Bilgisi");
    bilgi.tag = 2;
    bilgi.kind = CellKind::Custom;
    grid.AddColumn(bilgi);
}

// Members are declared with the dataset first, then the source pointing at it, then the grid.
// Construction follows that order and destruction reverses it, so the grid goes before the source
// it watches. The constructor adds columns and attaches the source before loading, so the load is
// seen through the attached model.
struct Fixture {
    ClientDataSet ds;
    DataSource source{&ds};
    DataGrid grid;
    Fixture() {
        AddStockColumns(grid);
        grid.SetDataSource(&source);
        ds.SetData(StockTable());
        ds.FieldByName(QStringLiteral("FIYAT")).SetDisplayFormat(QString::fromLatin1(kAmount));
    }
    // Reads the DisplayRole text of a grid row, which is in the grid's sorted and filtered order
    // and not the dataset's.
    QString Text(int gridRow, int column) const {
        return grid.Model().data(grid.Model().index(gridRow, column)).toString();
    }
};

// Sends each character as a key click with Key_unknown and the character as the event text. The
// grid's incremental search therefore sees only the typed text, including non-ASCII letters such
// as ç and İ that have no Qt key code.
void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class TestDataGrid final : public QObject {
    Q_OBJECT

private slots:
    // Number formats and the ordering and case folding of ç, ı and İ in the expectations below
    // depend on this locale being the default before any grid is built.
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("tr_TR"))); }

    // The model stays consistent through every way its rows change.
    void modelConsistency() {
        ClientDataSet ds;
        DataSource source(&ds);
        DataGridModel model;
        // Set up before any columns or data exist, so the tester checks every insert, remove and
        // reset signal the model emits from here on against its row counts.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        GridColumn adi;
        adi.fieldName = QStringLiteral("ADI");
        model.AddColumn(adi);
        // A column bound to a field that StockTable does not contain. The model must still answer
        // for it, with an empty string.
        GridColumn missing;
        missing.fieldName = QStringLiteral("YOK");
        model.AddColumn(missing);
        model.SetDataSource(&source);
        QCOMPARE(model.rowCount(), 0); // closed dataset

        ds.SetData(StockTable());
        QCOMPARE(model.rowCount(), 6);
        // Column 1 is YOK: the missing field reads as an empty string rather than failing.
        QCOMPARE(model.data(model.index(0, 1)).toString(), QString()); // a field the packet lacks
        // The find text filters case-insensitively. Of the six names, YAĞ FİLTRESİ, balata, İç
        // Ayna and Çamurluk contain an a or A, while ışık and the null name do not.
        model.SetFindText(QStringLiteral("a"));
        QCOMPARE(model.rowCount(), 4);
        // Descending Turkish order of the four matches is YAĞ FİLTRESİ, İç Ayna, Çamurluk, balata,
        // so balata ends up at grid row 3 after the reload.
        model.sort(0, Qt::DescendingOrder);
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("YAĞ FİLTRESİ"));
        // Reloading while attached replaces the rows but keeps the model's filter and sort.
        ds.SetData(StockTable()); // reload while attached: sort and filter stay
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.data(model.index(3, 0)).toString(), QStringLiteral("balata"));

        // Detaching empties the model at once. The changes that follow reach it only as a whole
        // when it is attached again.
        model.SetDataSource(nullptr);
        QCOMPARE(model.rowCount(), 0);
        ds.EmptyDataSet(); // unobserved
        ds.SetData(StockTable());
        ds.Edit();
        ds.FieldByName(QStringLiteral("ADI")).SetAsString(QStringLiteral("zımpara"));
        ds.Post();
        // On reattaching, the filter and descending sort still apply. The renamed current row now
        // reads zımpara, which contains an a and sorts above YAĞ FİLTRESİ in descending order, so
        // it becomes grid row 0.
        model.SetDataSource(&source);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("zımpara"));

        // Clearing filters and sorting by -1 brings back dataset order, so grid row n is data row
        // n for the edit check that follows.
        model.ClearFilters();
        model.sort(-1);
        QCOMPARE(model.rowCount(), 6);
        // This edit happens while attached, so the model must pick up the posted value in place,
        // at the same grid row.
        ds.MoveTo(1);
        ds.Edit();
        ds.FieldByName(QStringLiteral("ADI")).SetAsString(QStringLiteral("ayna"));
        ds.Post();
        QCOMPARE(model.data(model.index(1, 0)).toString(), QStringLiteral("ayna"));
        // Closing the dataset empties the model, just as the unopened dataset did at the start.
        ds.Close();
        QCOMPARE(model.rowCount(), 0);
    }

    void footerSummaries_data() {
        QTest::addColumn<QString>("find");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("sum");
        QTest::addColumn<QVariant>("average");
        QTest::addColumn<QString>("sumText");
        // FIYAT: 12.5, null, 100.25, 7, 12.5, -4.
        QTest::newRow("all rows, null skipped") << QString() << 6 << 128.25 << QVariant(25.65) << "128,25";
        QTest::newRow("filtered") << "a" << 4 << 125.25 << QVariant(41.75) << "125,25";
        // Only balata matches, and its FIYAT is null. Sum falls back to 0 and formats as "0,00",
        // while Average has no value and its text is empty.
        QTest::newRow("only a null") << "bal" << 1 << 0.0 << QVariant() << "0,00";
        QTest::newRow("no rows") << "xyz" << 0 << 0.0 << QVariant() << "0,00";
    }

    void footerSummaries() {
        QFETCH(QString, find);
        QFETCH(int, count);
        QFETCH(double, sum);
        QFETCH(QVariant, average);
        QFETCH(QString, sumText);
        Fixture f;
        // A footer summary is a kind, an optional field and a column index, where -1 binds it to
        // no column. Each AddSummary returns the handle used to read that summary back.
        const int underAdi = f.grid.AddSummary({SummaryKind::Count, {}, 1, {}});
        const int unbound = f.grid.AddSummary({SummaryKind::Count, {}, -1, {}});
        const int total = f.grid.AddSummary({SummaryKind::Sum, QStringLiteral("FIYAT"), 2, {}});
        const int mean = f.grid.AddSummary({SummaryKind::Average, QStringLiteral("FIYAT"), -1, {}});
        // Filters on column 1 (ADI), unlike the default-column call in modelConsistency.
        f.grid.SetFindText(find, 1);
        QCOMPARE(f.grid.SummaryValue(underAdi).toInt(), count);
        // Count text is the plain integer, not a display-formatted number.
        QCOMPARE(f.grid.SummaryText(unbound), QString::number(count));
        QCOMPARE(f.grid.SummaryValue(total).toDouble(), sum);
        QCOMPARE(f.grid.SummaryText(total), sumText);
        // An average over no non-null values is an invalid QVariant, not 0, and then its text is
        // empty.
        QCOMPARE(f.grid.SummaryValue(mean).isValid(), average.isValid());
        if (average.isValid())
            QCOMPARE(f.grid.SummaryValue(mean).toDouble(), average.toDouble());
        else
            QCOMPARE(f.grid.SummaryText(mean), QString());

        // A new load recomputes them (the filter stays).
        Table more = StockTable();
        // Appends a seventh row, araba, with price 1000. The summaries must follow the new load
        // while the find text stays in force.
        more.column(0).appendInt(99);
        more.column(1).appendBytes("araba");
        more.column(2).appendDouble(1000);
        more.column(3).appendInt(0);
        f.ds.SetData(std::move(more));
        // The find texts are all lowercase, so a plain case-sensitive contains gives the same
        // answer as the grid's filter for araba.
        const bool matches = find.isEmpty() || QStringLiteral("araba").contains(find);
        QCOMPARE(f.grid.SummaryValue(unbound).toInt(), count + (matches ? 1 : 0));
        QCOMPARE(f.grid.SummaryValue(total).toDouble(), sum + (matches ? 1000 : 0));
    }

    // Operations on the focused row read the key from the grid row and
    // locate the dataset on it: whatever the grid's order, the dataset then
    // stands on the row the user sees.
    void focusedRowKey_data() {
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QString>("find");
        QTest::newRow("dataset order") << -1 << false << QString();
        QTest::newRow("by int") << 0 << false << QString();
        QTest::newRow("by double, descending") << 2 << true << QString();
        QTest::newRow("by Turkish text") << 1 << false << QString();
        QTest::newRow("filtered and sorted") << 1 << true << "a";
    }

    void focusedRowKey() {
        QFETCH(int, sortColumn);
        QFETCH(bool, descending);
        QFETCH(QString, find);
        Fixture f;
        // Sort column -1 means no sort. Sorting is applied before filtering, so the last data row
        // checks that the two combine.
        f.grid.SortBy(sortColumn, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        f.grid.SetFindText(find);
        QVERIFY(f.grid.RowCount() > 0);
        for (int g = 0; g < f.grid.RowCount(); ++g) {
            // For every visible grid row, the key is read from the grid row, locating on it must
            // succeed, and the dataset must then stand on the row whose ADI text the grid shows at
            // that position.
            f.grid.SetFocusedRow(g);
            const QVariant key = f.grid.FocusedValue(QStringLiteral("STOK_STOKNO"));
            QCOMPARE(key.toString(), f.Text(g, 0));
            // LocateFocused returns whether the dataset found the key, and it moves the dataset's
            // current row onto the match.
            QVERIFY(f.grid.LocateFocused(QStringLiteral("STOK_STOKNO")));
            QCOMPARE(f.ds.FieldByName(QStringLiteral("STOK_STOKNO")).AsInteger(), key.toInt());
            QCOMPARE(f.ds.FieldByName(QStringLiteral("ADI")).AsString(), f.Text(g, 1));
        }
        // The focus stays on its item when the order changes.
        f.grid.SetFocusedRow(0);
        const QVariant focused = f.grid.FocusedValue(QStringLiteral("STOK_STOKNO"));
        // Reverses the order on the key column. FocusedValue must still give the same key, so the
        // focus follows the item rather than the grid row index.
        f.grid.SortBy(0, descending ? Qt::AscendingOrder : Qt::DescendingOrder);
        QCOMPARE(f.grid.FocusedValue(QStringLiteral("STOK_STOKNO")), focused);
        // Unlike the no-focus case in noFocusedRow, asking for a field the dataset lacks throws
        // DataSetError.
        QVERIFY_THROWS_EXCEPTION(DataSetError, f.grid.FocusedValue(QStringLiteral("NOPE")));
    }

    void noFocusedRow() {
        Fixture f;
        // xyz matches no name, so the grid has no rows and no focused row.
        f.grid.SetFindText(QStringLiteral("xyz"));
        QVERIFY(!f.grid.HasFocusedRow());
        QVERIFY(!f.grid.FocusedValue(QStringLiteral("STOK_STOKNO")).isValid());
        f.ds.MoveTo(3);
        // With nothing focused there is no key to locate, so LocateFocused returns false and the
        // dataset stays on the row it was moved to.
        QVERIFY(!f.grid.LocateFocused(QStringLiteral("STOK_STOKNO")));
        QCOMPARE(f.ds.Row(), 3);
    }

    void widthRule_data() {
        QTest::addColumn<QList<int>>("weights");
        QTest::addColumn<int>("gridWidth");
        QTest::addColumn<QList<int>>("widths");
        // The unit is (gridWidth − 30) ÷ sum of weights, truncated, and each width is weight ×
        // unit. For example, (1152 − 30) / 6 = 187 gives 187, 374, 561, while 1151 gives 1121 / 6
        // = 186.
        QTest::newRow("exact unit") << QList<int>{1, 2, 3} << 1152 << QList<int>{187, 374, 561};
        QTest::newRow("just below") << QList<int>{1, 2, 3} << 1151 << QList<int>{186, 372, 558};
        QTest::newRow("just above") << QList<int>{1, 2, 3} << 1153 << QList<int>{187, 374, 561};
        QTest::newRow("next unit") << QList<int>{1, 2, 3} << 1158 << QList<int>{188, 376, 564};
        // (130 − 30) / 2 = 50, so weight 0 gets 0 and weight 2 gets 100.
        QTest::newRow("weight 0") << QList<int>{0, 2} << 130 << QList<int>{0, 100};
        // (20 − 30) / 3 truncates toward zero to -3, so the widths go negative rather than being
        // clamped by ProportionalWidths itself.
        QTest::newRow("narrower than the margin") << QList<int>{1, 2} << 20 << QList<int>{-3, -6};
        QTest::newRow("no visible column") << QList<int>{} << 1153 << QList<int>{};
        // A zero weight sum yields an empty result instead of a unit, the same as having no
        // columns.
        QTest::newRow("no weight") << QList<int>{0, 0} << 1153 << QList<int>{};
    }

    void widthRule() {
        QFETCH(QList<int>, weights);
        QFETCH(int, gridWidth);
        QFETCH(QList<int>, widths);
        // ProportionalWidths takes only weights and a total, so it knows nothing of hidden columns
        // or minimum widths, which the grid applies around it.
        const std::vector<int> result = ProportionalWidths({weights.begin(), weights.end()}, gridWidth);
        QCOMPARE(QList<int>(result.begin(), result.end()), widths);
    }

    void widthRuleOnGrid() {
        Fixture f;
        // Hides column 4, so its weight of 2 leaves the sum: 3 + 2 + 1 = 6.
        f.grid.SetColumnVisible(4, false);
        QSignalSpy laidOut(&f.grid, &DataGrid::LaidOut);
        // Visible weights 3 (ADI), 2 (FIYAT), 1 (DURUM): unit (1000 − 30) ÷ 6 → 161.
        f.grid.ApplyWidthRule(1000);
        QCOMPARE(laidOut.count(), 1); // one layout for the whole rule
        QCOMPARE(f.grid.ColumnWidth(1), 483);
        QCOMPARE(f.grid.ColumnWidth(2), 322);
        QCOMPARE(f.grid.ColumnWidth(3), 161);
        QCOMPARE(f.grid.View()->horizontalHeader()->sectionSize(1), 483);
        QCOMPARE(f.grid.ColumnWidth(0), 84); // hidden columns keep theirs
        // Column 4 was hidden before the rule ran, so it keeps the width it had; the test expects
        // 64.
        QCOMPARE(f.grid.ColumnWidth(4), 64);

        // Nothing visible with a weight: nothing changes.
        for (const int c : {1, 2, 3})
            f.grid.SetColumnVisible(c, false);
        // With columns 1 to 3 hidden, only weight-less or hidden columns remain. ApplyWidthRule
        // then neither lays out nor changes any width.
        laidOut.clear();
        f.grid.ApplyWidthRule(1000);
        QCOMPARE(laidOut.count(), 0);
        QCOMPARE(f.grid.ColumnWidth(1), 483);

        // Nested brackets lay out once, at the end.
        f.grid.BeginUpdate();
        f.grid.BeginUpdate();
        f.grid.SetColumnVisible(1, true);
        f.grid.SetColumnWidth(1, 50);
        f.grid.EndUpdate();
        QCOMPARE(laidOut.count(), 0);
        // The grid already records column 1 as visible, but the view has not been told yet.
        QVERIFY(f.grid.View()->isColumnHidden(1));
        f.grid.SetColumnVisible(2, true);
        f.grid.EndUpdate();
        QCOMPARE(laidOut.count(), 1);
        QVERIFY(!f.grid.View()->isColumnHidden(1) && !f.grid.View()->isColumnHidden(2));
        // The width set inside the bracket reaches the header when the outer bracket closes.
        QCOMPARE(f.grid.View()->horizontalHeader()->sectionSize(1), 50);
    }

    void minimumWidth() {
        DataGrid grid;
        GridColumn c;
        c.fieldName = QStringLiteral("DPKOD");
        c.tag = 2;
        c.minWidth = 404;
        grid.AddColumn(c);
        // One column with weight 2: (500 − 30) / 2 = 235 gives 470, above its minimum of 404.
        grid.ApplyWidthRule(500);
        QCOMPARE(grid.ColumnWidth(0), 470);
        // (100 − 30) / 2 = 35 would give 70, so the grid raises it to minWidth 404.
        grid.ApplyWidthRule(100);
        QCOMPARE(grid.ColumnWidth(0), 404);
    }

    void columnChooser() {
        Fixture f;
        // Column 0 was already left out of the chooser, so only columns 1, 3 and 4 are offered.
        f.grid.SetColumnInChooser(2, false);
        // The chooser lists columns in the header's visual order, so moving section 4 to visual
        // position 1 puts it first.
        f.grid.View()->horizontalHeader()->moveSection(4, 1); // "Fiyat Bilgisi" dragged left
        QCOMPARE(f.grid.ChooserColumns(), (QList<int>{4, 1, 3}));
        std::unique_ptr<QMenu> menu(f.grid.BuildColumnChooser(nullptr));
        QStringList captions;
        for (QAction* a : menu->actions())
            captions << a->text();
        QCOMPARE(captions, (QStringList{"Fiyat Bilgisi", "Açıklama", "Durum"}));
        // Each action's check state mirrors the column's visibility. Triggering it toggles that
        // visibility in both the grid's column record and the view.
        QVERIFY(menu->actions().at(1)->isChecked());
        menu->actions().at(1)->trigger();
        QVERIFY(!f.grid.Column(1).visible);
        QVERIFY(f.grid.View()->isColumnHidden(1));
    }

    void incrementalSearch() {
        Fixture f;
        // The Turkish collation orders the null name first, then balata, Çamurluk, ışık, İç Ayna
        // and YAĞ FİLTRESİ, with the dotless ı before the dotted İ.
        f.grid.SortBy(1, Qt::AscendingOrder); // null, balata, Çamurluk, ışık, İç Ayna, YAĞ FİLTRESİ
        f.grid.resize(600, 400);
        f.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
        QTableView* view = f.grid.View();
        view->setCurrentIndex(f.grid.Model().index(0, 1));
        // A lowercase ç finds Çamurluk at grid row 2, so matching folds case with Turkish rules.
        TypeText(view, QStringLiteral("ç"));
        QCOMPARE(f.grid.FocusedRow(), 2);
        TypeText(view, QStringLiteral("aX")); // "çax" matches nothing: the x is refused
        QCOMPARE(f.grid.FocusedRow(), 2);
        // Were the refused x kept, the search text would be çaxm and match nothing. It stays on
        // Çamurluk because the search text went back to ça before the m.
        TypeText(view, QStringLiteral("m"));
        QCOMPARE(f.grid.FocusedRow(), 2);
        QTest::keyClick(view, Qt::Key_Escape);
        // Escape clears the search text. The capital dotted İ then matches İç Ayna at row 4 and
        // not ışık at row 3.
        TypeText(view, QStringLiteral("İ"));
        QCOMPARE(f.grid.FocusedRow(), 4);
        QTest::keyClick(view, Qt::Key_Up); // navigation ends the search
        // After Up, typing starts a new search from the first letter: y finds YAĞ FİLTRESİ at row
        // 5.
        TypeText(view, QStringLiteral("y"));
        QCOMPARE(f.grid.FocusedRow(), 5);
        // A column that takes no search ignores typing.
        view->setCurrentIndex(f.grid.Model().index(0, 3));
        TypeText(view, QStringLiteral("b"));
        QCOMPARE(f.grid.FocusedRow(), 0);
    }

    void iconAndCheckCells() {
        Fixture f;
        GridColumn sec;
        sec.fieldName = QStringLiteral("DURUM");
        sec.kind = CellKind::CheckBox;
        sec.checkedValue = 1;
        const int check = f.grid.AddColumn(sec);
        // Index g is both the grid row and the data row, since there is no sort. DURUM values 1,
        // 0, 5, 2, 3, 4 map through the items to images 0, 4, 5, 8, 2, 1.
        const QList<int> images{0, 4, 5, 8, 2, 1}; // DURUM 1 0 5 2 3 4: items "1" and "5" are texts
        const DataGridModel& m = f.grid.Model();
        for (int g = 0; g < f.grid.RowCount(); ++g) {
            const QModelIndex icon = m.index(g, 3);
            // Icon cells give the image through DecorationRole and no display text.
            QCOMPARE(icon.data(Qt::DisplayRole).toString(), QString()); // the value is never shown
            QCOMPARE(icon.data(Qt::DecorationRole).value<QIcon>().cacheKey(),
                     f.grid.Column(3).images.at(images.at(g)).cacheKey());
            QCOMPARE(m.index(g, check).data(Qt::DisplayRole).toString(), QString());
            // A check-box column reports Checked only where the field equals checkedValue (1 here)
            // and Unchecked for every other value.
            QCOMPARE(m.index(g, check).data(Qt::CheckStateRole).value<Qt::CheckState>(),
                     StockRows()[std::size_t(g)].durum == 1 ? Qt::Checked : Qt::Unchecked);
        }
        // ItemText takes a column and a grid row: grid row 2 holds DURUM 5, whose item caption is
        // Tedarik Sürecinde.
        QCOMPARE(m.ItemText(3, 2), QStringLiteral("Tedarik Sürecinde"));
    }

    void programDrawnCells() {
        Fixture f;
        struct Call {
            int gridRow, dataRow;
            bool selected;
        };
        QList<Call> calls;
        GridColumn drawn;
        drawn.caption = QStringLiteral("Çizilen");
        drawn.kind = CellKind::Custom;
        drawn.width = 150;
        // The callback records the row it is drawing and whether it is selected, then fills the
        // cell red, so the grab below can find the painted pixels.
        drawn.customDraw = [&calls](QPainter& painter, const CustomCell& cell) {
            calls.append({cell.gridRow, cell.dataRow, cell.selected});
            painter.fillRect(cell.rect, Qt::red);
            return true;
        };
        const int column = f.grid.AddColumn(drawn);
        // Sorting by the key column checks that each callback's dataRow is mapped through DataRow
        // and not taken equal to gridRow.
        f.grid.SortBy(0, Qt::AscendingOrder);
        f.grid.SetRowHeight(30);
        f.grid.resize(800, 400);
        f.grid.SetFocusedRow(1);
        f.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
        // Drops the calls from the first show, so only the grab's own paint is checked. Rows of
        // height 30 in a 400-pixel grid put all six rows in view, hence at least six calls.
        calls.clear();
        const QImage image = f.grid.grab().toImage();
        QVERIFY(calls.size() >= 6);
        for (const Call& c : calls) {
            // Only the focused grid row 1 is painted as selected.
            QCOMPARE(c.dataRow, f.grid.DataRow(c.gridRow));
            QCOMPARE(c.selected, c.gridRow == 1);
        }
        QTableView* view = f.grid.View();
        // The cell centre is mapped from viewport coordinates to the grid's own, because the grab
        // covers the whole grid, header included.
        const QPoint cell =
            view->viewport()->mapTo(&f.grid, view->visualRect(f.grid.Model().index(2, column)).center());
        QCOMPARE(image.pixelColor(cell), QColor(Qt::red));
    }

    // A narrow cell elides a number on one line, even in a column whose
    // texts wrap; a text wraps there. Measured as the height of the ink.
    void numbersNeverWrap_data() {
        QTest::addColumn<bool>("wrapColumn");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("amount") << false << false;
        QTest::newRow("amount in a wrapping column") << true << false;
    }
    void numbersNeverWrap() {
        QFETCH(bool, wrapColumn);
        QFETCH(bool, wraps);
        Fixture f;
        Table table = StockTable();
        // 1884.99 formats as 1.884,99; its group separator gives a point where a line could break.
        table.column(2).setDouble(2, 1884.99); // "1.884,99": breakable after the group separator
        f.ds.SetData(std::move(table));
        // The format is set after the load, in the same order as in Fixture.
        f.ds.FieldByName(QStringLiteral("FIYAT")).SetDisplayFormat(QString::fromLatin1(kAmount));
        f.grid.SetRowHeight(80);
        f.grid.resize(600, 300);
        f.grid.SetColumnWidth(1, 40);
        f.grid.SetColumnWidth(2, 40);
        // The wrapping case copies the amount column with wordWrap on and hides the original. It
        // is also given a width of 40, so only the wrap flag differs between the two data rows.
        if (wrapColumn) {
            GridColumn amount = f.grid.Column(2);
            amount.wordWrap = true;
            f.grid.AddColumn(amount);
            f.grid.SetColumnWidth(f.grid.ColumnCount() - 1, 40);
            f.grid.SetColumnVisible(2, false);
        }
        const int amount = wrapColumn ? f.grid.ColumnCount() - 1 : 2;
        f.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
        QTableView* view = f.grid.View();
        const QImage image = view->viewport()->grab().toImage();
        // Data row 2 ("İç Ayna", 1.884,99) sits in grid row 2 in dataset order.
        const auto inkHeight = [&](int column) {
            const QRect cell = view->visualRect(f.grid.Model().index(2, column)).adjusted(2, 2, -2, -2);
            // Starting top at the bottom and bottom at the top means any dark pixel sets both
            // bounds through min and max.
            int top = cell.bottom(), bottom = cell.top();
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    if (qGray(image.pixel(x, y)) < 128) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            return bottom - top + 1;
        };
        // More than 1.5 line heights of ink means at least two lines were drawn; a single line or
        // an elided one stays below that.
        const int line = view->fontMetrics().height();
        QVERIFY2(inkHeight(1) > line * 3 / 2, "the wrapping text column does not wrap"); // "İç Ayna"
        QCOMPARE(inkHeight(amount) > line * 3 / 2, wraps);
    }

    void fixedRowHeights() {
        Fixture f;
        f.grid.SetRowHeight(100);
        QHeaderView* rows = f.grid.View()->verticalHeader();
        // SetRowHeight fixes the row header's resize mode, so every row takes the set height and
        // none is sized to its content.
        QCOMPARE(rows->sectionResizeMode(0), QHeaderView::Fixed);
        for (int g = 0; g < f.grid.RowCount(); ++g)
            QCOMPARE(f.grid.View()->rowHeight(g), 100);
        // Rows created by a later load take the new height too.
        f.grid.SetRowHeight(60);
        f.ds.SetData(StockTable());
        QCOMPARE(f.grid.View()->rowHeight(5), 60);
    }

    // The loading protocol: detach, reload on a worker, attach again.
    void detachedReload() {
        Fixture f;
        f.grid.SetFindText(QStringLiteral("a"));
        // The bracket keeps the grid from laying out between detaching and reattaching.
        // ClearFilters while detached also drops the find text, which RowCount 1006 after
        // reattaching bears out.
        f.grid.BeginUpdate();
        f.grid.SetDataSource(nullptr);
        f.grid.ClearFilters();
        QCOMPARE(f.grid.RowCount(), 0);
        // The worker touches only the dataset, while the grid has no data source. join() runs
        // before reattaching, so the grid never reads the dataset while the worker is loading it.
        std::thread worker([&] {
            f.ds.DisableControls();
            Table t = StockTable();
            for (int r = 0; r < 1000; ++r) {
                t.column(0).appendInt(100 + r);
                t.column(1).appendBytes("yeni");
                t.column(2).appendDouble(r);
                t.column(3).appendInt(1);
            }
            f.ds.SetData(std::move(t));
            f.ds.EnableControls();
        });
        // The six stock rows plus 1000 new ones must all appear on reattach.
        worker.join();
        f.grid.SetDataSource(&f.source);
        f.grid.EndUpdate();
        // After reattaching, a focused row exists again; the test expects key 10 on it.
        QCOMPARE(f.grid.RowCount(), 1006);
        QVERIFY(f.grid.HasFocusedRow());
        QCOMPARE(f.grid.FocusedValue(QStringLiteral("STOK_STOKNO")).toInt(), 10);
    }

    // A click on a caption sorts ascending with the arrow shown, a second
    // click descending, like a person does it, filter buttons and all; a
    // grid with sorting switched off stays in the dataset's order.
    void headerClickSorts_data() {
        QTest::addColumn<bool>("sortable");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("ascending");
        QTest::newRow("text") << true << 1
                              << QStringList{"", "balata", "Çamurluk", "ışık", "İç Ayna", "YAĞ FİLTRESİ"};
        // Nulls sort first and show as empty text, and the two 12,50 rows have equal text.
        // Reversing the list therefore matches the descending order.
        QTest::newRow("amount") << true << 2 << QStringList{"", "-4,00", "7,00", "12,50", "12,50", "100,25"};
        // With sorting off, the click leaves the dataset order: YAĞ FİLTRESİ, balata, İç Ayna,
        // ışık, Çamurluk, then the null name.
        QTest::newRow("sorting off") << false << 1 << QStringList{"YAĞ FİLTRESİ", "balata",   "İç Ayna",
                                                                  "ışık",         "Çamurluk", ""};
    }

    void headerClickSorts() {
        QFETCH(bool, sortable);
        QFETCH(int, column);
        QFETCH(QStringList, ascending);
        Fixture f;
        f.grid.SetFilterButtons(true);
        f.grid.SetHeaderSorting(sortable);
        f.grid.resize(600, 300);
        f.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
        QHeaderView* header = f.grid.View()->horizontalHeader();
        const auto column_texts = [&] {
            QStringList texts;
            for (int g = 0; g < f.grid.RowCount(); ++g)
                texts << f.Text(g, column);
            return texts;
        };
        // Clicks 8 pixels into the section from its left edge, at half the header's height, which
        // is the caption point both clicks use.
        const QPoint caption(header->sectionViewportPosition(column) + 8, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, caption);
        QCOMPARE(column_texts(), ascending);
        QCOMPARE(header->isSortIndicatorShown(), sortable);
        if (!sortable)
            return;
        QCOMPARE(header->sortIndicatorSection(), column);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, caption);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        QStringList descending = ascending;
        // The descending order is expected to be exactly the ascending one reversed, nulls last.
        std::reverse(descending.begin(), descending.end());
        QCOMPARE(column_texts(), descending);
    }

    void filterMenu() {
        Fixture f;
        f.grid.SetFilterButtons(true);
        std::unique_ptr<QMenu> menu(f.grid.BuildFilterMenu(1, nullptr));
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << a->text();
        // The list opens with the entry that selects all rows and the one for null, then the
        // distinct values in Turkish order.
        QCOMPARE(texts,
                 (QStringList{"(Tümü)", "(Boş)", "balata", "Çamurluk", "ışık", "İç Ayna", "YAĞ FİLTRESİ"}));
        menu->actions().at(2)->trigger();
        QCOMPARE(f.grid.RowCount(), 1);
        // Filter values add up: after balata, the null entry adds the row with no name, and
        // ColumnFilter lists the selected values in the order they were picked.
        menu->actions().at(1)->trigger();
        QCOMPARE(f.grid.RowCount(), 2);
        QCOMPARE(f.grid.ColumnFilter(1), (QList<QVariant>{QStringLiteral("balata"), QVariant()}));
        menu->actions().at(0)->trigger();
        QCOMPARE(f.grid.RowCount(), 6);

        std::unique_ptr<QMenu> prices(f.grid.BuildFilterMenu(2, nullptr));
        // Price entries use the display format and list each distinct value once, so after the
        // first two entries come -4,00, 7,00, then 12,50 at index 4, which matches two rows.
        QCOMPARE(prices->actions().at(4)->text(), QStringLiteral("12,50"));
        prices->actions().at(4)->trigger();
        QCOMPARE(f.grid.RowCount(), 2);
        std::unique_ptr<QMenu> states(f.grid.BuildFilterMenu(3, nullptr));
        // The icon column lists its values by item caption, with DURUM 0 appearing as Yok.
        QCOMPARE(states->actions().at(1)->text(), QStringLiteral("Yok"));
    }

    void bestFit() {
        Fixture f;
        f.grid.SetColumnWidth(1, 10);
        f.grid.SetColumnWidth(2, 10);
        // Best fit widens the two narrowed columns to at least the advance of their longest
        // display text.
        f.grid.ApplyBestFit();
        const QFontMetrics fm(f.grid.View()->font());
        QVERIFY(f.grid.ColumnWidth(1) >= fm.horizontalAdvance(QStringLiteral("YAĞ FİLTRESİ")));
        QVERIFY(f.grid.ColumnWidth(2) >= fm.horizontalAdvance(QStringLiteral("100,25")));
        // Hidden column 0 is left at its width of 84.
        QCOMPARE(f.grid.ColumnWidth(0), 84); // hidden
    }
};

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
