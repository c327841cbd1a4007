/*
 * Maintains the row permutation a grid shows for a Table. applySort builds order_ from the sort
 * column, then applyFilters builds visible_ from the find hits or the sorted rows and narrows it
 * with each value filter. The find text's matches are cached in hitRows_, together with the needle
 * and columns they were found for. Re-sorting, changing a value filter or typing a longer find
 * text therefore reuses them instead of scanning every row. Large searches split the rows between
 * the calling thread and one extra thread.
 */
#include "kit/GridIndex.h"
#include "kit/CellText.h"
#include "kit/GridSort.h"
#include "kit/TurkishCollation.h"
#include "kit/TurkishFind.h"
#include <algorithm>
#include <exception>
#include <numeric>
#include <set>
#include <thread>
#include <unordered_set>

namespace nervalo {

namespace {

// Byte-stored columns other than blobs are searched through their bytes; every other column is
// matched through its display text.
bool IsTextColumn(const Column& column) {
    return column.storage() == Storage::Bytes && column.type() != ColumnType::Blob;
}

// Numbers show only digits and these: a find text with anything else (a
// letter) cannot match a number column.
bool LooksNumeric(const QString& text) {
    // For example "12.5" or "-3,4" counts as numeric, while "ab1" does not; an empty text also
    // counts as numeric.
    for (const QChar c : text)
        if (!c.isDigit() && !QStringView(u" .,-+:/%").contains(c))
            return false;
    return true;
}

std::string Utf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// Searching a text cell costs about one unit, writing and searching a
// number cell ten. Below this much work a second thread costs more than it
// saves (starting it, and waiting for a core on a busy machine).
// A one-column search of a large table is above it, so the first keystroke
// uses both cores.
constexpr double kParallelWork = 2.5e5;

// Runs run(first, last) over [0, rows), split between this thread and one
// more when there is much to do.
template <class F> void SplitRows(int rows, double work, F run) {
    // Example: 100,000 rows searched in one text and one number column cost 100,000 × 11 = 1.1e6,
    // which is split. 20,000 rows in one text column cost 2e4 and run here alone.
    if (work < kParallelWork) {
        run(0, rows);
        return;
    }
    const int half = rows / 2;
    std::exception_ptr failure;
    // The other thread takes the upper half, [rows / 2, rows). An exception there is stored and
    // rethrown on this thread after the join.
    std::thread other([&] {
        try {
            run(half, rows);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    try {
        run(0, half);
    } catch (...) {
        // Joining before rethrowing is required, because destroying a std::thread that is still
        // joinable terminates the program.
        other.join();
        throw;
    }
    other.join();
    if (failure)
        std::rethrow_exception(failure);
}

// The rows whose mark is not 0, in the order of `order` (empty: dataset
// order).
std::vector<int> MarkedInOrder(const std::vector<std::uint8_t>& marks, const std::vector<int>& order) {
    std::vector<int> rows;
    // marks is indexed by dataset row, so every entry of a non-empty order must be below
    // marks.size().
    const auto take = [&](int r) {
        if (marks[std::size_t(r)])
            rows.push_back(r);
    };
    if (order.empty())
        for (int r = 0, n = int(marks.size()); r < n; ++r)
            take(r);
    else
        for (const int r : order)
            take(r);
    return rows;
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
    // Any other column type is returned as its double value.
    default:
        return column.doubleAt(row);
    }
}

} // namespace

GridIndex::GridIndex(FormatOf formatOf) : formatOf_(std::move(formatOf)) {}

void GridIndex::Reset(const Table* table) {
    table_ = table;
    // Clearing the needle invalidates the cached hits, so the next find searches every row of the
    // new table.
    hitsNeedle_.clear();
    // A sort column beyond the new table's width falls back to dataset order. The filters are kept
    // and reapplied through applySort.
    if (table_ && sortColumn_ >= table_->columnCount())
        sortColumn_ = -1;
    applySort();
}

void GridIndex::DataChanged() {
    // Only the cache is dropped. visible_ keeps its old result until the next call that reaches
    // applyFilters, which then searches all rows again.
    hitsNeedle_.clear();
}

QString GridIndex::formatOf(int column) const {
    return formatOf_ ? formatOf_(column) : QString();
}

int GridIndex::Count() const {
    if (!table_)
        return 0;
    return Filtered() ? int(visible_.size()) : table_->rowCount();
}

int GridIndex::DataRow(int gridRow) const {
    // gridRow must lie in [0, Count()).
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
    // order_ stays empty for dataset order or an out-of-range column, and DataRow then maps each
    // grid row to itself.
    if (table_ && sortColumn_ >= 0 && sortColumn_ < table_->columnCount())
        order_ = SortedRows(table_->column(sortColumn_), sortOrder_);
    // Cached hits are kept in order_'s order, and findRows returns them unchanged when the needle
    // is the same. They must therefore be reordered here before applyFilters copies them.
    if (table_ && !hitsNeedle_.empty())
        orderHits();
    applyFilters();
}

void GridIndex::orderHits() {
    // Marks each hit by dataset row and reads the marks back in the new order, at a cost sized to
    // the table.
    std::vector<std::uint8_t> hit(std::size_t(table_->rowCount()), 0);
    for (const int r : hitRows_)
        hit[std::size_t(r)] = 1;
    hitRows_ = MarkedInOrder(hit, order_);
}

void GridIndex::SetValueFilter(int column, const QList<QVariant>& values) {
    // Erasing the entry makes HasValueFilter and Filtered see no filter for the column.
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
    // Unfiltered, visible_ stays empty and DataRow reads order_ directly.
    if (!table_ || !Filtered())
        return;
    // Each keystroke of a find text lands here: it starts from the hits,
    // in order already, and value filters only drop some of them.
    if (!findText_.isEmpty()) {
        findRows();
        visible_ = hitRows_;
    } else if (order_.empty()) {
        visible_.resize(std::size_t(table_->rowCount()));
        std::iota(visible_.begin(), visible_.end(), 0);
    } else {
        visible_ = order_;
    }
    // A filter on a column the table does not have stays in the map but is skipped.
    for (const auto& [column, wanted] : valueFilters_)
        if (column >= 0 && column < table_->columnCount())
            keepValues(column, wanted, visible_);
}

void GridIndex::keepValues(int column, const QList<QVariant>& values, std::vector<int>& rows) const {
    const Column& col = table_->column(column);
    bool nullWanted = false;
    if (col.storage() == Storage::Bytes) {
        // std::less<> allows lookup with each cell's bytes without building a std::string per row.
        std::set<std::string, std::less<>> wanted;
        for (const QVariant& v : values) {
            // An invalid or null QVariant selects null cells. A blob filter value given as a
            // QByteArray is matched byte for byte; any other value is matched by the UTF-8 of its
            // string form.
            if (!v.isValid() || v.isNull())
                nullWanted = true;
            else
                wanted.insert(col.type() == ColumnType::Blob && v.typeId() == QMetaType::QByteArray
                                  ? v.toByteArray().toStdString()
                                  : Utf8(v.toString()));
        }
        // Example: with wanted {"a"} and nullWanted false, a row holding "a" stays, while a null
        // row and a row holding "b" are erased.
        std::erase_if(rows, [&](int r) {
            return col.isNull(r) ? !nullWanted : wanted.find(col.bytesAt(r)) == wanted.end();
        });
        return;
    }
    std::vector<double> wanted;
    for (const QVariant& v : values) {
        bool ok = false;
        // A value that does not convert to a number is dropped, so it matches no row.
        const double d = v.toDouble(&ok);
        if (!v.isValid() || v.isNull())
            nullWanted = true;
        else if (ok)
            wanted.push_back(d);
    }
    // Sorted once so that each row costs one binary search. Matching is exact double equality.
    std::sort(wanted.begin(), wanted.end());
    std::erase_if(rows, [&](int r) {
        return col.isNull(r) ? !nullWanted
                             : !std::binary_search(wanted.begin(), wanted.end(), col.numberAt(r));
    });
}

void GridIndex::findRows() {
    const int n = table_->rowCount();
    std::vector<int> columns;
    // Listed columns that are out of range are skipped. If every listed column is out of range, no
    // column is searched and no row matches.
    for (const int c : findColumns_)
        if (c >= 0 && c < table_->columnCount())
            columns.push_back(c);
    if (findColumns_.empty())
        for (int c = 0; c < table_->columnCount(); ++c)
            columns.push_back(c);
    const TurkishFind find(findText_);
    const std::string& needle = find.Needle();
    // Cached hits can only be reused when they were found over the same columns.
    const bool kept = !hitsNeedle_.empty() && columns == hitsColumns_;
    if (kept && needle == hitsNeedle_)
        return; // a new sort or value filter: the hits stand
    // A row containing the new needle also contains every substring of it, so only the old hits
    // can match. Going from "an" to "ank" or to "yan" both narrow.
    const bool narrowing = kept && needle.find(hitsNeedle_) != std::string::npos;
    // With a letter in the find text, number columns are left out. A number column whose writer's
    // MayShow rejects the needle is also left out.
    const bool numeric = LooksNumeric(findText_);
    std::vector<const Column*> texts;
    std::vector<CellTextWriter> numbers;
    for (const int c : columns) {
        const Column& col = table_->column(c);
        if (IsTextColumn(col)) {
            texts.push_back(&col);
        } else if (numeric && col.storage() != Storage::Byte && col.type() != ColumnType::Blob) {
            CellTextWriter writer(col, formatOf(c));
            if (writer.MayShow(needle))
                numbers.push_back(std::move(writer));
        }
    }
    // The work estimate passed to SplitRows: one unit per text column and ten per number column,
    // for each row.
    const double perRow = double(texts.size() + 10 * numbers.size());
    if (narrowing) {
        // Only the previous hits are looked at; state[i] is hitRows_[i]'s.
        const int count = int(hitRows_.size());
        // state is indexed by position in hitRows_, so each half passes its own slice of rows and
        // of state.
        std::vector<std::uint8_t> state(hitRows_.size(), 0);
        SplitRows(count, count * perRow, [&](int first, int last) {
            const int* rows = hitRows_.data() + first;
            for (const Column* col : texts)
                find.MarkListed(*col, rows, last - first, state.data() + first);
            for (const CellTextWriter& writer : numbers)
                writer.MarkListed(rows, last - first, needle, state.data() + first);
        });
        std::size_t found = 0;
        // Compacts hitRows_ in place while keeping its previous order, which already follows
        // order_.
        for (std::size_t i = 0; i < hitRows_.size(); ++i)
            if (state[i])
                hitRows_[found++] = hitRows_[i];
        hitRows_.resize(found);
    } else {
        std::vector<std::uint8_t> state(std::size_t(n), 0);
        SplitRows(n, n * perRow, [&](int first, int last) {
            for (const Column* col : texts)
                find.MarkRows(*col, first, last, state.data());
            for (const CellTextWriter& writer : numbers)
                writer.MarkRows(first, last, needle, state.data());
        });
        // A full search marks by dataset row and reads the hits back in order_'s order.
        hitRows_ = MarkedInOrder(state, order_);
    }
    // Recorded so that the next call can reuse these hits or narrow them.
    hitsNeedle_ = needle;
    hitsColumns_ = std::move(columns);
}

int GridIndex::FindPrefix(int column, const QString& prefix, int fromGridRow) const {
    const int n = Count();
    if (!table_ || column < 0 || column >= table_->columnCount() || n == 0)
        return -1;
    const Column& col = table_->column(column);
    const bool text = IsTextColumn(col);
    const TurkishFind find(prefix);
    const QString format = formatOf(column);
    const QString lowered = TurkishLower(prefix);
    // The start is clamped into range, and the loop visits every grid row once. For example, 5
    // rows starting from 3 are checked in the order 3, 4, 0, 1, 2.
    const int start = std::clamp(fromGridRow, 0, n - 1);
    for (int i = 0; i < n; ++i) {
        const int g = (start + i) % n;
        const int r = DataRow(g);
        // Null cells never match, even with an empty prefix.
        if (col.isNull(r))
            continue;
        // Text cells are compared on their bytes. Other cells are formatted as displayed and
        // lower-cased like the prefix.
        if (text ? find.StartOf(col.bytesAt(r)) : TurkishLower(CellText(col, r, format)).startsWith(lowered))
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
        // Deduplication is by raw bytes, with the first row of each value standing for it; those
        // rows are then ordered by Turkish collation of their text.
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
        // Numbers are deduplicated and ordered by numberAt.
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
    // The null entry comes first and counts toward limit: with limit 3 and a null present, at most
    // 2 other values follow.
    if (hasNull)
        values.append(QVariant());
    for (const int r : firstRows) {
        // truncated is set only when a distinct value is actually left out.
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
    // Counts only the reserved capacity of the three row lists.
    return (order_.capacity() + visible_.capacity() + hitRows_.capacity()) * sizeof(int);
}

} // namespace nervalo
