#include "kit/DataGridModel.h"
#include "kit/CellText.h"
#include "kit/DataSource.h"
#include <QLocale>

namespace nervalo {

namespace {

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

DataGridModel::DataGridModel(QObject* parent)
    : QAbstractTableModel(parent), index_([this](int field) {
          const ClientDataSet* ds = DataSet();
          return ds && field >= 0 && field < ds->FieldCount() ? ds->displayFormat(field) : QString();
      }) {}

DataGridModel::~DataGridModel() {
    if (observed_)
        observed_->Detach(this);
    if (source_)
        source_->detach(this);
}

int DataGridModel::AddColumn(GridColumn column) {
    const int at = ColumnCount();
    beginInsertColumns({}, at, at);
    const ClientDataSet* ds = DataSet();
    fields_.push_back(ds && !column.fieldName.isEmpty() ? ds->FindField(column.fieldName) : -1);
    columns_.push_back(std::move(column));
    endInsertColumns();
    return at;
}

int DataGridModel::ColumnOfField(const QString& fieldName) const {
    for (int c = 0; c < ColumnCount(); ++c)
        if (columns_[std::size_t(c)].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int DataGridModel::FieldIndex(int column) const {
    return column >= 0 && column < ColumnCount() ? fields_[std::size_t(column)] : -1;
}

const ClientDataSet* DataGridModel::DataSet() const {
    return observed_ && observed_->Active() ? observed_ : nullptr;
}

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

void DataGridModel::rebind() {
    beginResetModel();
    const ClientDataSet* ds = DataSet();
    index_.Reset(ds ? &ds->Data() : nullptr);
    for (std::size_t c = 0; c < columns_.size(); ++c)
        fields_[c] = ds && !columns_[c].fieldName.isEmpty() ? ds->FindField(columns_[c].fieldName) : -1;
    endResetModel();
}

void DataGridModel::dataSetReset() {
    rebind();
}

void DataGridModel::dataSetRowChanged(int row) {
    index_.DataChanged();
    const int gridRow = index_.GridRowOf(row);
    if (gridRow >= 0)
        emit dataChanged(index(gridRow, 0), index(gridRow, ColumnCount() - 1));
}

QString DataGridModel::FieldText(int field, int dataRow) const {
    const ClientDataSet* ds = DataSet();
    if (!ds || field < 0 || field >= ds->FieldCount())
        return {};
    return CellText(ds->Data().column(field), dataRow, ds->displayFormat(field));
}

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

void DataGridModel::relayout(const std::function<void()>& change) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> dataRows;
    dataRows.reserve(std::size_t(before.size()));
    for (const QModelIndex& i : before)
        dataRows.push_back(i.isValid() && i.row() < index_.Count() ? index_.DataRow(i.row()) : -1);
    change();
    if (!before.isEmpty()) {
        const ClientDataSet* ds = DataSet();
        std::vector<int> gridRowOf(ds ? std::size_t(ds->RecordCount()) : 0, -1);
        for (int g = 0; g < index_.Count(); ++g)
            gridRowOf[std::size_t(index_.DataRow(g))] = g;
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            const int r = dataRows[std::size_t(i)];
            const int g = r >= 0 && r < int(gridRowOf.size()) ? gridRowOf[std::size_t(r)] : -1;
            after.append(g >= 0 ? index(g, before[i].column()) : QModelIndex());
        }
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void DataGridModel::SortByColumn(int column, Qt::SortOrder order) {
    const int field = FieldIndex(column);
    if (column >= 0 && field < 0)
        return;
    relayout([&] { index_.SortBy(field, order); });
}

void DataGridModel::sort(int column, Qt::SortOrder order) {
    SortByColumn(column, order);
}

void DataGridModel::SetValueFilter(int column, const QList<QVariant>& values) {
    const int field = FieldIndex(column);
    if (field < 0)
        return;
    relayout([&] { index_.SetValueFilter(field, values); });
}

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
    return parent.isValid() ? 0 : index_.Count();
}

int DataGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount();
}

QVariant DataGridModel::data(const QModelIndex& idx, int role) const {
    if (!checkIndex(idx, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int column = idx.column();
    const GridColumn& gc = Column(column);
    const int dataRow = index_.DataRow(idx.row());
    const int field = FieldIndex(column);
    switch (role) {
    case Qt::DisplayRole:
        return gc.kind == CellKind::Label || gc.kind == CellKind::Memo ? FieldText(field, dataRow)
                                                                       : QString();
    case Qt::DecorationRole:
        if (gc.kind == CellKind::Icon) {
            const int image = ImageIndex(column, dataRow);
            if (image >= 0 && image < gc.images.size())
                return gc.images[image];
        }
        return {};
    case Qt::CheckStateRole:
        if (gc.kind == CellKind::CheckBox) {
            const QVariant v = CellValue(column, dataRow);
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

Qt::ItemFlags DataGridModel::flags(const QModelIndex& idx) const {
    if (!idx.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace nervalo
