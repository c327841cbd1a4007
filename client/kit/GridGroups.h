#pragma once
// Grouping of a grid's rows by one column: the rows the grid index shows
// (after its sort and filters, in its order) are split by their value in
// the group column; groups follow each other in ascending order of that
// value (nulls first, texts in Turkish order) and keep the index's order
// inside. Each group has a header row, its data rows while expanded, and a
// footer row with its summaries (always shown, also while collapsed).
//
// Display rows are numbered from 0 over all groups; mapping a display row to
// what it shows is a binary search over the groups. Expansion is kept per
// group value, so it survives a new sort, filter or load of the same values.
#include "kit/GridFooter.h"
#include "kit/GridIndex.h"
#include <QVariant>
#include <set>
#include <vector>

namespace nervalo {

class GridGroups final {
public:
    enum class RowKind { Header, Data, Footer };
    struct Group {
        QVariant key;  // invalid for null
        int first = 0; // into Rows()
        int count = 0;
        bool expanded = false;
        std::vector<QVariant> summaries; // one per summary given to Build
    };

    // Groups the index's rows by dataset column `field` of `table`, with the
    // group summaries (fieldName of each: summed/averaged field; column: the
    // grid column, not used here).
    void Build(const Table& table, int field, const GridIndex& index,
               const std::vector<FooterSummary>& summaries);
    void Clear();

    int GroupCount() const { return int(groups_.size()); }
    const Group& GroupAt(int g) const { return groups_[std::size_t(g)]; }
    // Dataset rows, group after group.
    const std::vector<int>& Rows() const { return rows_; }

    int DisplayCount() const { return displayCount_; }
    // What display row `row` shows: its kind, its group, and for a data row
    // the dataset row (else -1).
    RowKind KindAt(int row, int* group, int* dataRow) const;
    int HeaderRow(int group) const { return offsets_[std::size_t(group)]; }
    // The display row of a dataset row, -1 when filtered out or collapsed; linear.
    int DisplayRowOf(int dataRow) const;

    // Expanding or collapsing changes the display rows after the group's
    // header row by its row count.
    void SetExpanded(int group, bool expanded);
    void SetAllExpanded(bool expanded);

private:
    void layout();

    std::vector<Group> groups_;
    std::vector<int> rows_;
    std::vector<int> offsets_; // header row per group
    std::vector<int> groupOf_; // per dataset row, -1 when not shown
    int displayCount_ = 0;
    // Group values kept expanded across rebuilds (texts of the keys; nulls as "\x01").
    std::set<QString> expandedKeys_;
};

} // namespace nervalo
