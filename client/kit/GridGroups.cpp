/*
 * Builds grouped display rows from a grid index in three passes. First, hash maps keyed by raw
 * bytes or numbers give each row a group id in order of first appearance. Next, the groups are
 * sorted by key. Last, a counting sort lays the dataset rows out group by group. Per-group
 * summaries follow, and layout turns group sizes into header offsets that KindAt binary-searches.
 * Expansion lives in expandedKeys_, keyed by KeyText, so Build restores it and the setters update
 * the set before relaying.
 */
#include "kit/GridGroups.h"
#include "kit/TurkishCollation.h"
#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>

namespace nervalo {

namespace {
QString KeyText(const QVariant& key) {
    // A null key gets a fixed control-character text, so its expansion is kept in the same set as
    // other keys.
    return key.isValid() ? key.toString() : QStringLiteral("\x01");
}
} // namespace

void GridGroups::Clear() {
    groups_.clear();
    rows_.clear();
    offsets_.clear();
    groupOf_.clear();
    displayCount_ = 0;
}

void GridGroups::Build(const Table& table, int field, const GridIndex& index,
                       const std::vector<FooterSummary>& summaries) {
    groups_.clear();
    rows_.clear();
    const Column& column = table.column(field);
    const bool text = column.storage() == Storage::Bytes;
    const int n = index.Count();

    // Each shown row's group, numbered in order of first appearance.
    std::vector<int> firstId(static_cast<std::size_t>(n));
    std::vector<int> sampleRow; // a dataset row of each group
    // Text groups are keyed by their raw bytes and numbers by their double value; equal keys share
    // one id.
    std::unordered_map<std::string_view, int> texts;
    std::unordered_map<double, int> numbers;
    int nullId = -1;
    for (int g = 0; g < n; ++g) {
        const int r = index.DataRow(g);
        int id;
        // All nulls form one group, whatever the column's storage.
        if (column.isNull(r)) {
            if (nullId < 0) {
                nullId = int(sampleRow.size());
                sampleRow.push_back(r);
            }
            id = nullId;
        } else if (text) {
            const auto [it, added] = texts.try_emplace(column.bytesAt(r), int(sampleRow.size()));
            if (added)
                sampleRow.push_back(r);
            id = it->second;
        } else {
            const auto [it, added] = numbers.try_emplace(column.numberAt(r), int(sampleRow.size()));
            if (added)
                sampleRow.push_back(r);
            id = it->second;
        }
        firstId[std::size_t(g)] = id;
    }

    // Groups in ascending order of their value, nulls first.
    std::vector<int> order(sampleRow.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<QString> keyTexts;
    if (text) {
        keyTexts.reserve(sampleRow.size());
        // Each group's text is decoded once, so the comparator does not decode on every
        // comparison.
        for (const int r : sampleRow)
            keyTexts.push_back(column.isNull(r) ? QString() : column.textAt(r));
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const int ra = sampleRow[std::size_t(a)];
        const int rb = sampleRow[std::size_t(b)];
        // Nulls sort first, and two nulls compare equal.
        if (column.isNull(ra) != column.isNull(rb))
            return column.isNull(ra);
        if (column.isNull(ra))
            return false;
        if (text)
            return TurkishCompare(keyTexts[std::size_t(a)], keyTexts[std::size_t(b)]) < 0;
        return column.numberAt(ra) < column.numberAt(rb);
    });
    // rank maps an appearance id to its sorted position: groups first seen as B, A, C sort to A,
    // B, C, giving rank {1, 0, 2}.
    std::vector<int> rank(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        rank[std::size_t(order[i])] = int(i);

    // Counting sort keeps the index's order inside each group.
    groups_.resize(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int r = sampleRow[std::size_t(order[i])];
        groups_[i].key = column.valueAt(r);
        groups_[i].expanded = expandedKeys_.count(KeyText(groups_[i].key)) != 0;
    }
    for (int g = 0; g < n; ++g)
        ++groups_[std::size_t(rank[std::size_t(firstId[std::size_t(g)])])].count;
    // Prefix sums give each group's start in rows_: counts 3, 1, 2 give starts 0, 3, 4.
    int at = 0;
    for (Group& group : groups_) {
        group.first = at;
        at += group.count;
    }
    rows_.resize(std::size_t(n));
    std::vector<int> fill(groups_.size());
    for (std::size_t i = 0; i < groups_.size(); ++i)
        fill[i] = groups_[i].first;
    // groupOf_ spans every dataset row so DisplayRowOf can index it directly; rows the index hides
    // stay -1.
    groupOf_.assign(std::size_t(table.rowCount()), -1);
    for (int g = 0; g < n; ++g) {
        const int group = rank[std::size_t(firstId[std::size_t(g)])];
        const int r = index.DataRow(g);
        // Each group's fill cursor advances as rows arrive in index order, which keeps that order
        // inside the group.
        rows_[std::size_t(fill[std::size_t(group)]++)] = r;
        groupOf_[std::size_t(r)] = group;
    }

    // Summaries per group over its rows.
    for (Group& group : groups_) {
        group.summaries.clear();
        for (const FooterSummary& s : summaries) {
            if (s.kind == SummaryKind::Count) {
                group.summaries.emplace_back(group.count);
                continue;
            }
            // The field is looked up in the table, and an unknown field gives an invalid value for
            // every group.
            const int f = table.indexOf(s.fieldName);
            if (f < 0) {
                group.summaries.emplace_back();
                continue;
            }
            const Column& c = table.column(f);
            double sum = 0;
            int values = 0;
            for (int i = group.first; i < group.first + group.count; ++i) {
                const int r = rows_[std::size_t(i)];
                if (c.isNull(r))
                    continue;
                sum += c.numberAt(r);
                ++values;
            }
            if (s.kind == SummaryKind::Sum)
                group.summaries.emplace_back(sum);
            else
                group.summaries.push_back(values ? QVariant(sum / values) : QVariant());
        }
    }
    layout();
}

void GridGroups::layout() {
    offsets_.resize(groups_.size());
    int at = 0;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        offsets_[g] = at;
        // Each group takes a header row and a footer row, plus its rows while expanded. Groups of
        // 3 and 2 rows with the first expanded give offsets 0 and 5 and 7 display rows.
        at += 2 + (groups_[g].expanded ? groups_[g].count : 0);
    }
    displayCount_ = at;
}

GridGroups::RowKind GridGroups::KindAt(int row, int* group, int* dataRow) const {
    // upper_bound finds the first header after row, so the group before it holds the row; row must
    // lie in 0 to DisplayCount() - 1. In the example above, row 3 is the first group's last data
    // row and row 4 its footer.
    const auto it = std::upper_bound(offsets_.begin(), offsets_.end(), row);
    const int g = int(it - offsets_.begin()) - 1;
    const Group& grp = groups_[std::size_t(g)];
    const int offset = row - offsets_[std::size_t(g)];
    *group = g;
    *dataRow = -1;
    if (offset == 0)
        return RowKind::Header;
    if (grp.expanded && offset <= grp.count) {
        *dataRow = rows_[std::size_t(grp.first + offset - 1)];
        return RowKind::Data;
    }
    return RowKind::Footer;
}

int GridGroups::DisplayRowOf(int dataRow) const {
    if (dataRow < 0 || dataRow >= int(groupOf_.size()) || groupOf_[std::size_t(dataRow)] < 0)
        return -1;
    const int g = groupOf_[std::size_t(dataRow)];
    const Group& grp = groups_[std::size_t(g)];
    if (!grp.expanded)
        return -1;
    // The result is the group's header row, plus one, plus the row's position in the group: the
    // third row of a group whose header is at 5 is display row 8.
    for (int i = 0; i < grp.count; ++i)
        if (rows_[std::size_t(grp.first + i)] == dataRow)
            return offsets_[std::size_t(g)] + 1 + i;
    return -1;
}

void GridGroups::SetExpanded(int group, bool expanded) {
    Group& g = groups_[std::size_t(group)];
    if (g.expanded == expanded)
        return;
    g.expanded = expanded;
    // Keeping the key in the set lets Build restore this state after the next rebuild.
    if (expanded)
        expandedKeys_.insert(KeyText(g.key));
    else
        expandedKeys_.erase(KeyText(g.key));
    layout();
}

void GridGroups::SetAllExpanded(bool expanded) {
    // The set is rebuilt from the current groups only, so values absent from this build lose their
    // kept state.
    expandedKeys_.clear();
    for (Group& g : groups_) {
        g.expanded = expanded;
        if (expanded)
            expandedKeys_.insert(KeyText(g.key));
    }
    layout();
}

} // namespace nervalo
