#pragma once
// The row order a grid shows: a permutation of the table's rows after its
// sort and filters, computed over the typed columns (never per-cell
// QVariants), so that sorting and filtering stay fast on a million rows.
//
// Sorting is stable (equal keys keep dataset order); nulls come first in
// ascending order and last in descending order. Texts sort in Turkish order
// (TurkishCollation.h); blobs do not sort. Filters: value filters per column
// (the header's filter buttons: a row passes when its cell equals one of the
// listed values; an invalid QVariant stands for a null cell) and one find
// text matched case-insensitively (Turkish lower case) as a substring of one
// column's or of every column's display text. All filters must pass.
//
// The find text is matched without lower-cased copies of the texts
// (TurkishFind.h) and against number columns through their display texts
// written without a QString per cell (CellTextWriter in CellText.h). A find
// text that holds a letter skips the number and date columns, which show
// only digits and separators, and a column that cannot show one of the find
// text's characters is skipped. A find text that extends the previous one
// searches only the rows that matched it, and nothing else it does is sized
// to the table: such a keystroke costs what the previous one found. Large
// searches are split between two threads.
#include "codec/Table.h"
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace nervalo {

class GridIndex final {
public:
    // The display format of a dataset column (empty: none): non-text cells
    // are matched by their display text, CellText in CellText.h. Called on
    // the thread that uses the index.
    using FormatOf = std::function<QString(int column)>;

    explicit GridIndex(FormatOf formatOf = {});

    // Takes new data (nullptr: none). The sort and the filters stay set and
    // are applied to the new rows; caches of the previous rows are dropped.
    // The table must outlive its use here or the next Reset.
    void Reset(const Table* table);
    // Cells of the table changed in place: drops what was derived from them.
    void DataChanged();

    int Count() const;                // rows passing the filters
    int DataRow(int gridRow) const;   // dataset row shown at a grid row
    int GridRowOf(int dataRow) const; // -1 when filtered out; linear

    // column -1: dataset order.
    void SortBy(int column, Qt::SortOrder order);
    int SortColumn() const { return sortColumn_; }
    Qt::SortOrder SortOrder() const { return sortOrder_; }

    // An empty list removes the column's filter.
    void SetValueFilter(int column, const QList<QVariant>& values);
    QList<QVariant> ValueFilter(int column) const;
    bool HasValueFilter(int column) const { return valueFilters_.count(column) != 0; }
    // Empty text removes the find filter. A row passes when one of `columns`
    // (dataset columns; empty: all of them) shows the text.
    void SetFindText(const QString& text, std::vector<int> columns = {});
    QString FindText() const { return findText_; }
    // Drops every value filter and the find text.
    void ClearFilters();
    bool Filtered() const { return !valueFilters_.empty() || !findText_.isEmpty(); }

    // The first grid row at or after `fromGridRow` (wrapping around once)
    // whose display text in `column` starts with `prefix`, ignoring case; -1
    // when none.
    int FindPrefix(int column, const QString& prefix, int fromGridRow) const;

    // The distinct values of a column, sorted (invalid QVariant for null
    // first), at most `limit` of them; `truncated` tells when more exist.
    QList<QVariant> DistinctValues(int column, int limit, bool* truncated = nullptr) const;

    std::size_t memoryBytes() const;

private:
    void applySort();
    void applyFilters();
    // Keeps those of `rows` whose cell in `column` is one of `values`.
    void keepValues(int column, const QList<QVariant>& values, std::vector<int>& rows) const;
    // Sets hitRows_ for findText_.
    void findRows();
    // Puts hitRows_ in the order of order_.
    void orderHits();
    QString formatOf(int column) const;

    FormatOf formatOf_;
    const Table* table_ = nullptr;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    std::map<int, QList<QVariant>> valueFilters_;
    QString findText_;
    std::vector<int> findColumns_;
    std::vector<int> order_;   // sorted rows; empty: dataset order
    std::vector<int> visible_; // rows passing the filters, in order; used when Filtered()
    // The rows the last find text matched, in the order of order_; kept
    // with what they were found for, so that a longer find text searches
    // only those rows.
    std::vector<int> hitRows_;
    std::string hitsNeedle_; // lower-cased; empty: no hits kept
    std::vector<int> hitsColumns_;
};

} // namespace nervalo
