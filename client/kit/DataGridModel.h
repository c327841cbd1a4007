#pragma once
// The table model of a DataGrid: one model row per grid row (the dataset's
// rows in the grid's own sort and filter order, see GridIndex), one model
// column per grid column, hidden ones included (the view hides them).
// Read-only. It observes the dataset of its data source while attached;
// detached, or with a closed dataset, it has no rows.
//
// Roles: DisplayRole is the cell's display text (empty for icon, check-box,
// picture and program-drawn cells); DecorationRole the icon of an icon cell;
// CheckStateRole the state of a check-box cell; TextAlignmentRole the
// column's alignment; DataRowRole the dataset row; ValueRole the cell's
// value in its natural type (invalid for null).
//
// Grouped by a column (SetGroupColumn), the model rows are the groups'
// header rows, their data rows while expanded, and their footer rows
// (GridGroups.h); RowKindRole tells which, DataRowRole is -1 on header and
// footer rows, and a footer row's DisplayRole is the text of the group
// summaries placed under that column.
#include "kit/ClientDataSet.h"
#include "kit/GridColumn.h"
#include "kit/GridFooter.h"
#include "kit/GridGroups.h"
#include "kit/GridIndex.h"
#include <QAbstractTableModel>
#include <functional>
#include <vector>

namespace nervalo {

class DataSource;

class DataGridModel final : public QAbstractTableModel, public DataSetObserver {
    Q_OBJECT
public:
    enum Role { DataRowRole = Qt::UserRole + 1, ValueRole, RowKindRole, GroupRole };

    explicit DataGridModel(QObject* parent = nullptr);
    ~DataGridModel() override;

    // Appends a column; returns its index.
    int AddColumn(GridColumn column);
    int ColumnCount() const { return int(columns_.size()); }
    const GridColumn& Column(int column) const { return columns_.at(std::size_t(column)); }
    GridColumn& Column(int column) { return columns_.at(std::size_t(column)); }
    // The grid column bound to a field (case-insensitive), or -1.
    int ColumnOfField(const QString& fieldName) const;
    // The dataset column a grid column shows now, or -1.
    int FieldIndex(int column) const;

    // nullptr detaches. Attaching re-reads the dataset once.
    void SetDataSource(DataSource* source);
    DataSource* Source() const { return source_; }
    // The attached dataset while it is open, else nullptr.
    const ClientDataSet* DataSet() const;
    const GridIndex& Index() const { return index_; }

    // The display text of a dataset cell, as a label shows it: numbers
    // through the field's display format, dates "dd.MM.yyyy" (with
    // " HH:mm" for date-times), null as empty text.
    QString FieldText(int field, int dataRow) const;
    // A value of grid column `column` (as DistinctValues gives it) as text.
    QString ValueText(int column, const QVariant& value) const;
    QVariant CellValue(int column, int dataRow) const;
    // The image an icon cell shows (-1: none) and the text of its item.
    int ImageIndex(int column, int dataRow) const;
    QString ItemText(int column, int dataRow) const;

    // Sort and filters by grid column; the focused row stays on its dataset
    // row when that row still shows. column -1 sorts in dataset order.
    void SortByColumn(int column, Qt::SortOrder order);
    void SetValueFilter(int column, const QList<QVariant>& values);
    // column -1 searches every column bound to a field.
    void SetFindText(const QString& text, int column = -1);
    void ClearFilters();

    // ---- grouping ----
    // Groups by grid column `column` (-1: no grouping). Expansion starts collapsed.
    void SetGroupColumn(int column);
    int GroupColumn() const { return groupColumn_; }
    bool Grouped() const;
    void AddGroupSummary(FooterSummary summary);
    const std::vector<FooterSummary>& GroupSummaries() const { return groupSummaries_; }
    const GridGroups& Groups() const { return groups_; }
    void SetGroupExpanded(int group, bool expanded);
    void SetAllGroupsExpanded(bool expanded);
    // "Caption : value (rows)" of a group's header row.
    QString GroupText(int group) const;
    // The group summaries under grid column `column`, as text.
    QString GroupSummaryText(int group, int column) const;

    // The dataset row a model row shows (-1: a group header or footer row),
    // and the model row of a dataset row (-1: filtered out or collapsed).
    int DataRowAt(int modelRow) const;
    int ModelRowOf(int dataRow) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void dataSetReset() override;
    void dataSetRowChanged(int row) override;

    // Called by DataSource when its dataset is replaced.
    void sourceChanged();

private:
    void rebind();
    void relayout(const std::function<void()>& change);
    void regroup();
    bool matchesItem(const QVariant& itemValue, const nervalo::Column& column, int dataRow) const;

    std::vector<GridColumn> columns_;
    std::vector<int> fields_; // dataset column per grid column, -1 unbound
    DataSource* source_ = nullptr;
    ClientDataSet* observed_ = nullptr;
    GridIndex index_;
    int groupColumn_ = -1;
    std::vector<FooterSummary> groupSummaries_;
    GridGroups groups_;
};

} // namespace nervalo
