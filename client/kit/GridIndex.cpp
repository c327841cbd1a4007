#include "kit/GridIndex.h"
#include "kit/GridSort.h"
#include "kit/TurkishCollation.h"
#include <algorithm>
#include <cstring>
#include <set>
#include <unordered_set>

namespace nervalo {

namespace {

bool IsTextColumn(const Column& column) {
    return column.storage() == Storage::Bytes && column.type() != ColumnType::Blob;
}

// Numbers show only digits and these: a find text with anything else (a
// letter) cannot match a number column.
bool LooksNumeric(const QString& text) {
    for (const QChar c : text)
        if (!c.isDigit() && !QStringView(u" .,-+:/%").contains(c))
            return false;
    return true;
}

std::string Utf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

std::string FoldedUtf8(const QString& text) {
    std::string out;
    const std::string utf8 = Utf8(text);
    AppendTurkishFolded(utf8, out);
    return out;
}

QVariant NaturalValue(const Column& column, int row) {
    switch (column.type()) {
    case ColumnType::Int:
        return column.intAt(row);
    case ColumnType::Bool:
        return column.boolAt(row);
    case ColumnType::Text:
    case ColumnType::Memo:
    case ColumnType::Blob:
        return column.textAt(row);
    default:
        return column.doubleAt(row);
    }
}

} // namespace

GridIndex::GridIndex(CellText cellText) : cellText_(std::move(cellText)) {}

void GridIndex::Reset(const Table* table) {
    table_ = table;
    folded_.clear();
    if (table_ && sortColumn_ >= table_->columnCount())
        sortColumn_ = -1;
    applySort();
}

int GridIndex::Count() const {
    if (!table_)
        return 0;
    return Filtered() ? int(visible_.size()) : table_->rowCount();
}

int GridIndex::DataRow(int gridRow) const {
    if (Filtered())
        return visible_[std::size_t(gridRow)];
    return order_.empty() ? gridRow : order_[std::size_t(gridRow)];
}

int GridIndex::GridRowOf(int dataRow) const {
    for (int g = 0, n = Count(); g < n; ++g)
        if (DataRow(g) == dataRow)
            return g;
    return -1;
}

void GridIndex::SortBy(int column, Qt::SortOrder order) {
    sortColumn_ = column;
    sortOrder_ = order;
    applySort();
}

void GridIndex::applySort() {
    order_.clear();
    if (table_ && sortColumn_ >= 0 && sortColumn_ < table_->columnCount())
        order_ = SortedRows(table_->column(sortColumn_), sortOrder_);
    applyFilters();
}

void GridIndex::SetValueFilter(int column, const QList<QVariant>& values) {
    if (values.isEmpty())
        valueFilters_.erase(column);
    else
        valueFilters_[column] = values;
    applyFilters();
}

QList<QVariant> GridIndex::ValueFilter(int column) const {
    const auto it = valueFilters_.find(column);
    return it == valueFilters_.end() ? QList<QVariant>() : it->second;
}

void GridIndex::SetFindText(const QString& text, std::vector<int> columns) {
    findText_ = text;
    findColumns_ = std::move(columns);
    applyFilters();
}

void GridIndex::ClearFilters() {
    valueFilters_.clear();
    findText_.clear();
    applyFilters();
}

void GridIndex::applyFilters() {
    visible_.clear();
    if (!table_ || !Filtered())
        return;
    const int n = table_->rowCount();
    std::vector<std::uint8_t> pass(std::size_t(n), 1);
    for (const auto& [column, values] : valueFilters_)
        if (column >= 0 && column < table_->columnCount())
            matchValues(column, values, pass);
    // Each keystroke of a find text lands here: with no value filter its
    // hits are the answer as they are.
    if (!findText_.isEmpty()) {
        std::vector<int> columns = findColumns_;
        if (columns.empty())
            for (int c = 0; c < table_->columnCount(); ++c)
                columns.push_back(c);
        std::vector<std::uint8_t> hit(std::size_t(n), 0);
        const std::string needle = FoldedUtf8(findText_);
        const bool numeric = LooksNumeric(findText_);
        for (const int c : columns)
            if (c >= 0 && c < table_->columnCount())
                matchFind(c, needle, numeric, hit);
        if (valueFilters_.empty())
            pass.swap(hit);
        else
            for (int r = 0; r < n; ++r)
                pass[r] &= hit[r];
    }
    const std::size_t passing = std::size_t(std::count(pass.begin(), pass.end(), 1));
    visible_.reserve(passing);
    if (order_.empty()) {
        for (int r = 0; r < n; ++r)
            if (pass[r])
                visible_.push_back(r);
    } else {
        for (const int r : order_)
            if (pass[r])
                visible_.push_back(r);
    }
}

void GridIndex::matchValues(int column, const QList<QVariant>& values,
                            std::vector<std::uint8_t>& pass) const {
    const Column& col = table_->column(column);
    const int n = col.size();
    bool nullWanted = false;
    if (col.storage() == Storage::Bytes) {
        std::set<std::string, std::less<>> wanted;
        for (const QVariant& v : values) {
            if (!v.isValid() || v.isNull())
                nullWanted = true;
            else
                wanted.insert(col.type() == ColumnType::Blob && v.typeId() == QMetaType::QByteArray
                                  ? v.toByteArray().toStdString()
                                  : Utf8(v.toString()));
        }
        for (int r = 0; r < n; ++r)
            if (pass[r])
                pass[r] = col.isNull(r) ? nullWanted : wanted.find(col.bytesAt(r)) != wanted.end();
        return;
    }
    std::vector<double> wanted;
    for (const QVariant& v : values) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!v.isValid() || v.isNull())
            nullWanted = true;
        else if (ok)
            wanted.push_back(d);
    }
    std::sort(wanted.begin(), wanted.end());
    for (int r = 0; r < n; ++r)
        if (pass[r])
            pass[r] = col.isNull(r) ? nullWanted
                                    : std::binary_search(wanted.begin(), wanted.end(), col.numberAt(r));
}

void GridIndex::matchFind(int column, const std::string& needle, bool numeric,
                          std::vector<std::uint8_t>& hit) const {
    const Column& col = table_->column(column);
    const int n = col.size();
    if (IsTextColumn(col)) {
        const Folded& f = folded(column);
        const std::vector<std::uint32_t>& offsets = f.offsets.empty() ? col.offsets() : f.offsets;
        const char* base = f.pool.data();
        const std::size_t end = f.pool.size();
        std::size_t pos = 0;
        int row = 0;
        // One search through the whole column; a hit that crosses into the
        // next row does not count.
        while (pos < end) {
            const void* p = memmem(base + pos, end - pos, needle.data(), needle.size());
            if (!p)
                break;
            const std::size_t at = std::size_t(static_cast<const char*>(p) - base);
            row = int(std::upper_bound(offsets.begin() + row + 1, offsets.begin() + n + 1, at) -
                      offsets.begin()) -
                  1;
            if (at + needle.size() <= offsets[row + 1])
                hit[row] = 1;
            pos = offsets[row + 1];
        }
        return;
    }
    if (!numeric || col.storage() == Storage::Byte || col.type() == ColumnType::Blob)
        return;
    const QString text = QString::fromUtf8(needle.data(), qsizetype(needle.size()));
    for (int r = 0; r < n; ++r)
        if (!hit[r] && !col.isNull(r) && cellText_(column, r).contains(text))
            hit[r] = 1;
}

const GridIndex::Folded& GridIndex::folded(int column) const {
    auto it = folded_.find(column);
    if (it != folded_.end())
        return it->second;
    const Column& col = table_->column(column);
    Folded f;
    f.pool.resize(2 * col.pool().size());
    char* const base = f.pool.data();
    char* out = base;
    const int n = col.size();
    std::vector<std::uint32_t> offsets(std::size_t(n) + 1, 0);
    bool sameOffsets = true;
    for (int r = 0; r < n; ++r) {
        out += FoldTurkishInto(col.bytesAt(r), out);
        offsets[r + 1] = std::uint32_t(out - base);
        sameOffsets = sameOffsets && offsets[r + 1] == col.offsets()[r + 1];
    }
    f.pool.resize(std::size_t(out - base));
    f.pool.shrink_to_fit();
    if (!sameOffsets)
        f.offsets = std::move(offsets);
    return folded_.emplace(column, std::move(f)).first->second;
}

std::string_view GridIndex::foldedAt(int column, int row) const {
    const Folded& f = folded(column);
    const std::vector<std::uint32_t>& offsets =
        f.offsets.empty() ? table_->column(column).offsets() : f.offsets;
    return std::string_view(f.pool).substr(offsets[row], offsets[row + 1] - offsets[row]);
}

int GridIndex::FindPrefix(int column, const QString& prefix, int fromGridRow) const {
    const int n = Count();
    if (!table_ || column < 0 || column >= table_->columnCount() || n == 0)
        return -1;
    const Column& col = table_->column(column);
    const bool text = IsTextColumn(col);
    const std::string needle = FoldedUtf8(prefix);
    const QString lowered = TurkishLower(prefix);
    const int start = std::clamp(fromGridRow, 0, n - 1);
    for (int i = 0; i < n; ++i) {
        const int g = (start + i) % n;
        const int r = DataRow(g);
        if (col.isNull(r))
            continue;
        if (text ? foldedAt(column, r).starts_with(needle)
                 : TurkishLower(cellText_(column, r)).startsWith(lowered))
            return g;
    }
    return -1;
}

QList<QVariant> GridIndex::DistinctValues(int column, int limit, bool* truncated) const {
    QList<QVariant> values;
    if (truncated)
        *truncated = false;
    if (!table_ || column < 0 || column >= table_->columnCount())
        return values;
    const Column& col = table_->column(column);
    bool hasNull = false;
    std::vector<int> firstRows; // one row per distinct value
    if (col.storage() == Storage::Bytes) {
        std::unordered_set<std::string_view> seen;
        for (int r = 0; r < col.size(); ++r) {
            if (col.isNull(r))
                hasNull = true;
            else if (seen.insert(col.bytesAt(r)).second)
                firstRows.push_back(r);
        }
        std::sort(firstRows.begin(), firstRows.end(),
                  [&](int a, int b) { return TurkishCompare(col.textAt(a), col.textAt(b)) < 0; });
    } else {
        std::unordered_set<double> seen;
        for (int r = 0; r < col.size(); ++r) {
            if (col.isNull(r))
                hasNull = true;
            else if (seen.insert(col.numberAt(r)).second)
                firstRows.push_back(r);
        }
        std::sort(firstRows.begin(), firstRows.end(),
                  [&](int a, int b) { return col.numberAt(a) < col.numberAt(b); });
    }
    if (hasNull)
        values.append(QVariant());
    for (const int r : firstRows) {
        if (values.size() >= limit) {
            if (truncated)
                *truncated = true;
            break;
        }
        values.append(NaturalValue(col, r));
    }
    return values;
}

std::size_t GridIndex::memoryBytes() const {
    std::size_t bytes = (order_.capacity() + visible_.capacity()) * sizeof(int);
    for (const auto& [column, f] : folded_)
        bytes += f.pool.capacity() + f.offsets.capacity() * sizeof(std::uint32_t);
    return bytes;
}

} // namespace nervalo
