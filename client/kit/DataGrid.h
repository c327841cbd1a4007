#pragma once
// The data grid every list of the program uses: a read-only table view over a
// client dataset (bound through a DataSource that can be detached while a
// worker reloads the dataset), whole-row selection, fixed row heights,
// incremental search by typing, header filter buttons, a column chooser,
// footer summaries, per-grid colours, the proportional width rule, best fit,
// and update brackets.
//
// The grid keeps its own sort and filter order: operations on the focused
// row read the row's key from the grid (FocusedValue) and locate the dataset
// on it (LocateFocused); the grid never moves the dataset's cursor itself.
#include "kit/DataGridModel.h"
#include "kit/GridColumn.h"
#include "kit/GridFooter.h"
#include "kit/GridStyle.h"
#include <QWidget>

class QMenu;
class QTableView;

namespace nervalo {

class DataSource;
class GridHeader;
class GridView;
class GroupByBox;

class DataGrid final : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // ---- columns ----
    int AddColumn(GridColumn column); // returns its index
    int ColumnCount() const;
    const GridColumn& Column(int column) const;
    int ColumnOfField(const QString& fieldName) const; // -1 when none
    int ColumnOfCaption(const QString& caption) const; // by HeaderText; -1 when none
    void SetColumnVisible(int column, bool visible);
    void SetColumnWidth(int column, int width); // never below the column's minimum width
    int ColumnWidth(int column) const;
    void SetColumnInChooser(int column, bool offered);
    // Grid columns in the order the user sees them (moved columns included).
    QList<int> VisualColumns() const;

    // ---- data ----
    // nullptr detaches: the grid shows no rows and stops observing.
    void SetDataSource(DataSource* source);
    DataSource* Source() const;
    const DataGridModel& Model() const { return *model_; }
    QTableView* View() const;

    // ---- appearance ----
    void SetColors(const GridColors& colors);
    const GridColors& Colors() const { return colors_; }
    void SetHeaderHeight(int height);
    void SetRowHeight(int height); // every data row; rows are never sized to contents
    int RowHeight() const;
    void SetIndicator(bool shown, int width = 5);
    void SetGridLines(bool shown);
    void SetFilterButtons(bool shown);
    void SetFooterVisible(bool shown);
    void SetIncrementalSearch(bool on);
    void SetPopupMenu(QMenu* menu); // shown on right-click over the rows

    // ---- footer ----
    int AddSummary(FooterSummary summary);
    QVariant SummaryValue(int summary) const;
    QString SummaryText(int summary) const;
    const GridFooter& Footer() const { return *footer_; }

    // ---- grouping ----
    // Groups the rows by `column` (ascending; -1 ends the grouping). The
    // group column is hidden while grouped and shown again afterwards; every
    // group starts collapsed. Sort, filters and footers keep working: groups
    // hold the rows the grid's sort and filters give, in that order.
    void GroupBy(int column);
    int GroupColumn() const { return model_->GroupColumn(); }
    // A summary shown in every group's footer row under its column.
    void AddGroupSummary(FooterSummary summary);
    int GroupCount() const { return model_->Groups().GroupCount(); }
    bool GroupExpanded(int group) const;
    void SetGroupExpanded(int group, bool expanded);
    void ExpandAll();
    void CollapseAll();
    // The strip the user drops a header into to group by that column.
    void SetGroupByBox(bool shown);
    GroupByBox* GroupBox() const { return groupBox_; }

    // ---- layout ----
    // Brackets nest; column widths and visibility set inside are applied once,
    // at the closing EndUpdate, and painting waits until then.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return updateDepth_ > 0; }
    // The proportional rule over the visible columns with `gridWidth` (the
    // grid's own width when -1). Nothing changes when no visible column has
    // a weight. Widths never go below a column's minimum width.
    void ApplyWidthRule(int gridWidth = -1);
    // Each visible column as wide as its header and the contents of (up to
    // a thousand of) its rows need.
    void ApplyBestFit();
    // Scales the visible columns' widths by one factor so that together they
    // fill `gridWidth` (the view's visible width when -1); what rounding
    // leaves goes to the last visible column. Nothing when no visible column
    // has a width.
    void FitColumnsToWidth(int gridWidth = -1);

    // ---- sort and filters ----
    // Whether a click on a column's caption sorts by it (ascending first,
    // then alternating, the arrow showing which); on by default. Switching
    // it off hides the arrow and returns the rows to the dataset's order;
    // SortBy still works for the program.
    void SetHeaderSorting(bool on);
    bool HeaderSorting() const;
    void SortBy(int column, Qt::SortOrder order); // column -1: dataset order
    // Rows whose cell in `column` equals one of `values` (empty: no filter).
    void SetColumnFilter(int column, const QList<QVariant>& values);
    QList<QVariant> ColumnFilter(int column) const;
    // Rows showing `text` in `column` (-1: any column); empty text: no filter.
    void SetFindText(const QString& text, int column = -1);
    // Drops every column filter and the find text.
    void ClearFilters();
    int RowCount() const; // rows the grid shows

    // ---- focused row ----
    int FocusedRow() const; // grid row, -1 when none
    bool HasFocusedRow() const { return FocusedRow() >= 0; }
    void SetFocusedRow(int gridRow);
    int FocusedColumn() const; // grid column, -1 when none
    int DataRow(int gridRow) const;
    // A field of the focused row (invalid for null or no focused row);
    // throws DataSetError for a field the dataset lacks.
    QVariant FocusedValue(const QString& fieldName) const;
    // Reads `keyField` from the focused row and locates the dataset on it;
    // false when no row is focused or the key is not found.
    bool LocateFocused(const QString& keyField);

    // ---- menus (built, not shown, so callers and tests can use them) ----
    // One checkable entry per column offered in customisation, checked when
    // shown; toggling an entry shows or hides the column.
    QMenu* BuildColumnChooser(QWidget* parent);
    QList<int> ChooserColumns() const;
    // "(Tümü)" clearing the column's filter, "(Boş)" for nulls, then the
    // column's distinct values, checked when in the filter; toggling one adds
    // it to the filter or takes it out.
    QMenu* BuildFilterMenu(int column, QWidget* parent);

signals:
    void DoubleClicked();
    void FocusedRowChanged(int gridRow);
    // The grid applied a layout change (column widths or visibility).
    void LaidOut();
    void Resized();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyColumn(int column);
    void applyAllColumns();
    void afterRowsChanged();
    void afterReset();
    void afterRowsMoved();
    void finishLayout();
    void showMenu(QMenu* menu, const QPoint& globalPos);

    GridColors colors_;
    DataGridModel* model_;
    GridView* view_;
    GridHeader* header_;
    GridHeader* indicator_;
    GridFooter* footer_;
    GroupByBox* groupBox_;
    int dragged_ = -1;       // the header section pressed, while pressed
    int draggedVisual_ = -1; // its place before the press
    QMenu* popup_ = nullptr;
    int updateDepth_ = 0;
    bool layoutPending_ = false;
    bool applying_ = false;
};

} // namespace nervalo
