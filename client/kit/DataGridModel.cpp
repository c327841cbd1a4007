/*
 * Implements the grid's read-only table model: it binds each grid column to a dataset field by
 * name, observes the open dataset of its DataSource, and maps model rows to dataset rows through
 * GridIndex (sort, filters, find text) or, while grouped, through GridGroups. fields_ runs
 * parallel to columns_ and is re-resolved on every rebind. Replacing or resetting the dataset goes
 * through rebind, a full model reset. Sort, filter and whole-group expansion changes go through
 * relayout, which moves persistent indexes (the view's focus and selection) to the same dataset
 * rows.
 */
#include "kit/DataGridModel.h"
#include "kit/CellText.h"
#include "kit/DataSource.h"
#include <QLocale>
#include <QStringList>
#include <algorithm>

namespace nervalo {

namespace {

// Bool counts as a number, so a true or false item value compares as 1 or 0 against numeric cells.
bool IsNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

} // namespace

// The format lookup runs at call time through DataSet(), so it follows whichever dataset is open
// then; it gives an empty format with no open dataset or for a field out of range.
DataGridModel::DataGridModel(QObject* parent)
    : QAbstractTableModel(parent), index_([this](int field) {
          const ClientDataSet* ds = DataSet();
          return ds && field >= 0 && field < ds->FieldCount() ? ds->displayFormat(field) : QString();
      }) {}

// Stops observing the dataset and leaves the source, each only when set.
DataGridModel::~DataGridModel() {
    if (observed_)
        observed_->Detach(this);
    if (source_)
        source_->detach(this);
}

// The field is resolved now, or -1 with no open dataset or an empty field name; rebind resolves it
// again when the dataset changes.
int DataGridModel::AddColumn(GridColumn column) {
    const int at = ColumnCount();
    beginInsertColumns({}, at, at);
    const ClientDataSet* ds = DataSet();
    fields_.push_back(ds && !column.fieldName.isEmpty() ? ds->FindField(column.fieldName) : -1);
    columns_.push_back(std::move(column));
    endInsertColumns();
    return at;
}

// A linear scan in column order, so when two columns share a field the first one wins.
int DataGridModel::ColumnOfField(const QString& fieldName) const {
    for (int c = 0; c < ColumnCount(); ++c)
        if (columns_[std::size_t(c)].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// An out-of-range column and an unbound column both give -1, so callers need only one check.
int DataGridModel::FieldIndex(int column) const {
    return column >= 0 && column < ColumnCount() ? fields_[std::size_t(column)] : -1;
}

// A closed dataset counts as none, so every reader sees no rows until it opens.
const ClientDataSet* DataGridModel::DataSet() const {
    return observed_ && observed_->Active() ? observed_ : nullptr;
}

// The same source returns at once without re-reading; otherwise the old source is left before the
// new one is joined.
void DataGridModel::SetDataSource(DataSource* source) {
    if (source == source_)
        return;
    if (source_)
        source_->detach(this);
    source_ = source;
    if (source_)
        source_->attach(this);
    sourceChanged();
}

// Observers move only when the dataset object itself differs, but rebind runs either way, so the
// model resets even when the dataset stays the same.
void DataGridModel::sourceChanged() {
    ClientDataSet* wanted = source_ ? source_->DataSet() : nullptr;
    if (wanted != observed_) {
        if (observed_)
            observed_->Detach(this);
        observed_ = wanted;
        if (observed_)
            observed_->Attach(this);
    }
    rebind();
}

// Fields are found again by name because the new dataset may order its columns differently. The
// index and groups are rebuilt inside the reset bracket, so views drop every index they hold.
void DataGridModel::rebind() {
    beginResetModel();
    const ClientDataSet* ds = DataSet();
    index_.Reset(ds ? &ds->Data() : nullptr);
    for (std::size_t c = 0; c < columns_.size(); ++c)
        fields_[c] = ds && !columns_[c].fieldName.isEmpty() ? ds->FindField(columns_[c].fieldName) : -1;
    regroup();
    endResetModel();
}

void DataGridModel::dataSetReset() {
    rebind();
}

// Grouped, a full relayout is needed; ungrouped, only the row's own grid row is repainted across
// all columns, and nothing happens when that row is filtered out (-1).
void DataGridModel::dataSetRowChanged(int row) {
    index_.DataChanged();
    if (Grouped()) {
        // The row may have moved to another group.
        relayout([] {});
        return;
    }
    const int gridRow = ModelRowOf(row);
    if (gridRow >= 0)
        emit dataChanged(index(gridRow, 0), index(gridRow, ColumnCount() - 1));
}

QString DataGridModel::FieldText(int field, int dataRow) const {
    const ClientDataSet* ds = DataSet();
    if (!ds || field < 0 || field >= ds->FieldCount())
        return {};
    return CellText(ds->Data().column(field), dataRow, ds->displayFormat(field));
}

// Date values arrive as doubles and are formatted as dates; invalid values and unbound columns
// give empty text.
QString DataGridModel::ValueText(int column, const QVariant& value) const {
    const ClientDataSet* ds = DataSet();
    const int field = FieldIndex(column);
    if (!ds || field < 0 || !value.isValid())
        return {};
    const ColumnType type = ds->Data().column(field).type();
    const QString& format = ds->displayFormat(field);
    switch (type) {
    case ColumnType::Int:
    case ColumnType::Float:
    case ColumnType::Currency:
        return format.isEmpty() ? PlainNumberText(value.toDouble())
                                : FormatFloat(format, value.toDouble(), QLocale());
    case ColumnType::Date:
    case ColumnType::DateTime:
        return DateText(value.toDouble(), type == ColumnType::DateTime);
    case ColumnType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

QVariant DataGridModel::CellValue(int column, int dataRow) const {
    const ClientDataSet* ds = DataSet();
    const int field = FieldIndex(column);
    if (!ds || field < 0)
        return {};
    return ds->Data().column(field).valueAt(dataRow);
}

// A null cell matches only an invalid item value, and an invalid item matches only a null cell.
// Non-byte columns compare as numbers: item "3" parses to 3.0 and matches a cell holding 3, while
// unparseable text never matches. Byte columns compare text exactly.
bool DataGridModel::matchesItem(const QVariant& itemValue, const nervalo::Column& column, int dataRow) const {
    if (column.isNull(dataRow))
        return !itemValue.isValid();
    if (!itemValue.isValid())
        return false;
    if (column.storage() != Storage::Bytes) {
        bool ok = false;
        const double wanted =
            IsNumber(itemValue) ? itemValue.toDouble(&ok) : itemValue.toString().toDouble(&ok);
        return ok && column.numberAt(dataRow) == wanted;
    }
    return column.textAt(dataRow) == itemValue.toString();
}

// The first matching item decides; with no match the column's defaultImage is used.
int DataGridModel::ImageIndex(int column, int dataRow) const {
    const ClientDataSet* ds = DataSet();
    const int field = FieldIndex(column);
    if (!ds || field < 0)
        return -1;
    const GridColumn& gc = Column(column);
    for (const ImageItem& item : gc.items)
        if (matchesItem(item.value, ds->Data().column(field), dataRow))
            return item.imageIndex;
    return gc.defaultImage;
}

QString DataGridModel::ItemText(int column, int dataRow) const {
    const ClientDataSet* ds = DataSet();
    const int field = FieldIndex(column);
    if (!ds || field < 0)
        return {};
    for (const ImageItem& item : Column(column).items)
        if (matchesItem(item.value, ds->Data().column(field), dataRow))
            return item.text;
    return {};
}

// Records the dataset row behind each persistent index, applies the change, regroups, then maps
// every index back to where that dataset row now shows. An index on a header or footer row, or on
// a row now filtered out or collapsed, becomes invalid.
void DataGridModel::relayout(const std::function<void()>& change) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> dataRows;
    dataRows.reserve(std::size_t(before.size()));
    for (const QModelIndex& i : before)
        dataRows.push_back(i.isValid() && i.row() < rowCount() ? DataRowAt(i.row()) : -1);
    change();
    regroup();
    if (!before.isEmpty()) {
        // Only the rows held are looked up, over the rows now shown and
        // until all are found: a filter keystroke costs what it shows, not
        // the dataset's size.
        std::vector<int> held;
        for (const int r : dataRows)
            if (r >= 0)
                held.push_back(r);
        std::sort(held.begin(), held.end());
        held.erase(std::unique(held.begin(), held.end()), held.end());
        const auto slotOf = [&held](int dataRow) {
            const auto it = std::lower_bound(held.begin(), held.end(), dataRow);
            return dataRow >= 0 && it != held.end() && *it == dataRow ? std::size_t(it - held.begin())
                                                                      : held.size();
        };
        // Example: indexes on data rows 7, 7 and a header give held {7} and two slots; if row 7
        // now shows at grid row 3, both map to row 3 in their own columns, and the header index
        // falls in the last slot, stays -1 and turns invalid.
        std::vector<int> gridRowOf(held.size() + 1, -1); // the last slot: not held
        std::size_t missing = held.size();
        for (int g = 0, n = rowCount(); g < n && missing > 0; ++g) {
            const std::size_t slot = slotOf(DataRowAt(g));
            if (slot < held.size() && gridRowOf[slot] < 0) {
                gridRowOf[slot] = g;
                --missing;
            }
        }
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            const int g = gridRowOf[slotOf(dataRows[std::size_t(i)])];
            after.append(g >= 0 ? index(g, before[i].column()) : QModelIndex());
        }
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Grouped() guarantees an open dataset and a bound group column, so ds is non-null here.
void DataGridModel::regroup() {
    const ClientDataSet* ds = DataSet();
    if (Grouped())
        groups_.Build(ds->Data(), FieldIndex(groupColumn_), index_, groupSummaries_);
    else
        groups_.Clear();
}

bool DataGridModel::Grouped() const {
    return groupColumn_ >= 0 && FieldIndex(groupColumn_) >= 0 && DataSet() != nullptr;
}

// An out-of-range column ends grouping. Every group is collapsed before the rebuild; repeating the
// current column returns early and keeps the expansion.
void DataGridModel::SetGroupColumn(int column) {
    if (column == groupColumn_)
        return;
    beginResetModel();
    groupColumn_ = column >= 0 && column < ColumnCount() ? column : -1;
    groups_.SetAllExpanded(false);
    regroup();
    endResetModel();
}

// Group summaries are computed when the groups are built, so a new one shows only after this
// relayout or the next regroup.
void DataGridModel::AddGroupSummary(FooterSummary summary) {
    groupSummaries_.push_back(std::move(summary));
    if (Grouped())
        relayout([] {});
}

// Only the group's data rows move. Example: header at row 4 with 3 rows inserts or removes rows 5
// to 7. An empty group just flips its flag and emits no row signals.
void DataGridModel::SetGroupExpanded(int group, bool expanded) {
    if (!Grouped() || group < 0 || group >= groups_.GroupCount() ||
        groups_.GroupAt(group).expanded == expanded)
        return;
    const int header = groups_.HeaderRow(group);
    const int count = groups_.GroupAt(group).count;
    if (count == 0) {
        groups_.SetExpanded(group, expanded);
        return;
    }
    if (expanded) {
        beginInsertRows({}, header + 1, header + count);
        groups_.SetExpanded(group, true);
        endInsertRows();
    } else {
        beginRemoveRows({}, header + 1, header + count);
        groups_.SetExpanded(group, false);
        endRemoveRows();
    }
}

void DataGridModel::SetAllGroupsExpanded(bool expanded) {
    if (!Grouped())
        return;
    // Goes through relayout, so a focused data row stays focused when it remains visible.
    relayout([&] { groups_.SetAllExpanded(expanded); });
}

// A null group key shows as "(Boş)"; the count is the group's row count.
QString DataGridModel::GroupText(int group) const {
    const GridGroups::Group& g = groups_.GroupAt(group);
    const QString value = g.key.isValid() ? ValueText(groupColumn_, g.key) : QStringLiteral("(Boş)");
    return QStringLiteral("%1 : %2 (%3)").arg(Column(groupColumn_).HeaderText(), value).arg(g.count);
}

// Summaries match the group's computed values by position; one added after the groups were built
// has no value yet and is skipped. Several under one column are joined by two spaces.
QString DataGridModel::GroupSummaryText(int group, int column) const {
    const GridGroups::Group& g = groups_.GroupAt(group);
    QStringList texts;
    for (std::size_t i = 0; i < groupSummaries_.size(); ++i) {
        const FooterSummary& s = groupSummaries_[i];
        if (s.column != column || i >= g.summaries.size())
            continue;
        texts << SummaryText(s, g.summaries[i], DataSet());
    }
    return texts.join(QStringLiteral("  "));
}

// Grouped, KindAt leaves dataRow at -1 for header and footer rows.
int DataGridModel::DataRowAt(int modelRow) const {
    if (!Grouped())
        return index_.DataRow(modelRow);
    int group = -1;
    int dataRow = -1;
    groups_.KindAt(modelRow, &group, &dataRow);
    return dataRow;
}

int DataGridModel::ModelRowOf(int dataRow) const {
    return Grouped() ? groups_.DisplayRowOf(dataRow) : index_.GridRowOf(dataRow);
}

// Column -1 passes field -1 through, which the header documents as dataset order; a column bound
// to no field is ignored.
void DataGridModel::SortByColumn(int column, Qt::SortOrder order) {
    const int field = FieldIndex(column);
    if (column >= 0 && field < 0)
        return;
    relayout([&] { index_.SortBy(field, order); });
}

// Qt's sort entry point takes the same path as the program's own sorting.
void DataGridModel::sort(int column, Qt::SortOrder order) {
    SortByColumn(column, order);
}

// An unbound column is ignored and leaves the current filters alone.
void DataGridModel::SetValueFilter(int column, const QList<QVariant>& values) {
    const int field = FieldIndex(column);
    if (field < 0)
        return;
    relayout([&] { index_.SetValueFilter(field, values); });
}

// A find in one unbound column is ignored; searching all columns collects every bound column's
// field.
void DataGridModel::SetFindText(const QString& text, int column) {
    std::vector<int> fields;
    if (column >= 0) {
        if (FieldIndex(column) < 0)
            return;
        fields.push_back(FieldIndex(column));
    } else {
        for (int c = 0; c < ColumnCount(); ++c)
            if (FieldIndex(c) >= 0)
                fields.push_back(FieldIndex(c));
    }
    relayout([&] { index_.SetFindText(text, std::move(fields)); });
}

void DataGridModel::ClearFilters() {
    relayout([&] { index_.ClearFilters(); });
}

int DataGridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    // A flat table: no row has children, and the count comes from the groups while grouped.
    return Grouped() ? groups_.DisplayCount() : index_.Count();
}

int DataGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount();
}

QVariant DataGridModel::data(const QModelIndex& idx, int role) const {
    if (!checkIndex(idx, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int column = idx.column();
    const GridColumn& gc = Column(column);
    int dataRow = -1;
    // Header and footer rows answer only their kind, group, DataRowRole -1, a footer's summary
    // text and right alignment; every other role is empty, including a header's display text.
    if (Grouped()) {
        int group = -1;
        const GridGroups::RowKind kind = groups_.KindAt(idx.row(), &group, &dataRow);
        if (role == RowKindRole)
            return int(kind);
        if (role == GroupRole)
            return group;
        if (kind != GridGroups::RowKind::Data) {
            if (role == DataRowRole)
                return -1;
            if (role == Qt::DisplayRole && kind == GridGroups::RowKind::Footer)
                return GroupSummaryText(group, column);
            if (role == Qt::TextAlignmentRole)
                return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
            return {};
        }
    } else {
        dataRow = index_.DataRow(idx.row());
        if (role == RowKindRole)
            return int(GridGroups::RowKind::Data);
        if (role == GroupRole)
            return -1;
    }
    const int field = FieldIndex(column);
    switch (role) {
    case Qt::DisplayRole:
        // Only label and memo cells carry display text; other kinds draw from their own roles.
        return gc.kind == CellKind::Label || gc.kind == CellKind::Memo ? FieldText(field, dataRow)
                                                                       : QString();
    case Qt::DecorationRole:
        if (gc.kind == CellKind::Icon) {
            const int image = ImageIndex(column, dataRow);
            // An image index outside the column's image list shows no icon.
            if (image >= 0 && image < gc.images.size())
                return gc.images[image];
        }
        return {};
    case Qt::CheckStateRole:
        if (gc.kind == CellKind::CheckBox) {
            const QVariant v = CellValue(column, dataRow);
            // A null cell is never checked; a numeric checkedValue compares as a number, any other
            // as text.
            const bool checked =
                v.isValid() && (IsNumber(gc.checkedValue) ? v.toDouble() == gc.checkedValue.toDouble()
                                                          : v.toString() == gc.checkedValue.toString());
            return checked ? Qt::Checked : Qt::Unchecked;
        }
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(gc.alignment);
    case DataRowRole:
        return dataRow;
    case ValueRole:
        return CellValue(column, dataRow);
    default:
        return {};
    }
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) // the tip shows a caption cut short
        return Column(section).HeaderText();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

// Without ItemIsEditable the view cannot start editing, which keeps the model read-only.
Qt::ItemFlags DataGridModel::flags(const QModelIndex& idx) const {
    if (!idx.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace nervalo
