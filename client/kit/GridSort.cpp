/*
 * Produces the row permutation for sorting one column. Each non-text value becomes an unsigned key
 * whose numeric order is the order wanted, inverted bitwise for descending. An LSD radix sort over
 * the key bytes then orders keys and rows together while keeping equal keys in row order. Texts
 * are keyed on their first four Turkish collation weights, and ties are broken on the remaining
 * weights only within groups that share those four.
 */
#include "kit/GridSort.h"
#include "kit/TurkishCollation.h"
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <numeric>
#include <utility>

namespace nervalo {

namespace {

// A 64-bit sort key carried together with the dataset row it came from.
struct KeyRow {
    std::uint64_t key;
    std::int32_t row;
};

std::uint64_t KeyOf(const KeyRow& item) {
    return item.key;
}
std::uint64_t KeyOf(std::uint64_t item) {
    return item;
}

// LSD radix sort by byte over bytes [firstByte, 8) of each item's key,
// stable; passes whose byte is the same for every key are skipped.
template <typename Item> void RadixSort(std::vector<Item>& items, int firstByte = 0) {
    const std::size_t n = items.size();
    if (n < 2)
        return;
    // One histogram per key byte, all filled in a single pass before any pass moves items.
    std::vector<std::array<std::uint32_t, 256>> counts(8, std::array<std::uint32_t, 256>{});
    for (const Item& item : items)
        for (int b = firstByte; b < 8; ++b)
            ++counts[b][(KeyOf(item) >> (8 * b)) & 0xFF];
    std::vector<Item> buffer(n);
    for (int b = firstByte; b < 8; ++b) {
        auto& count = counts[b];
        // When one bucket holds all n items, every key has the same byte here and the pass would
        // move nothing.
        if (std::find(count.begin(), count.end(), n) != count.end())
            continue;
        std::uint32_t sum = 0;
        // Turns the counts into starting positions: counts {2, 0, 3} become {0, 2, 2}.
        for (std::uint32_t& c : count)
            sum += std::exchange(c, sum);
        for (const Item& item : items)
            buffer[count[(KeyOf(item) >> (8 * b)) & 0xFF]++] = item;
        items.swap(buffer);
    }
}

// Ints and booleans: 32-bit keys packed with the row into 8 bytes, so the
// sort moves half the memory; nulls are set apart and put at the front
// (ascending) or the back (descending).
std::vector<int> SortNarrow(const Column& column, bool descending) {
    const int n = column.size();
    std::vector<std::uint64_t> items;
    std::vector<int> nulls;
    items.reserve(std::size_t(n));
    for (int r = 0; r < n; ++r) {
        if (column.isNull(r)) {
            nulls.push_back(r);
            continue;
        }
        std::uint32_t key = column.storage() == Storage::Int32
                                ? static_cast<std::uint32_t>(column.intAt(r)) ^ 0x80000000u
                                : std::uint32_t(column.boolAt(r));
        // Inverting the key, rather than reversing the ascending result, keeps equal values in row
        // order.
        if (descending)
            key = ~key;
        items.push_back((std::uint64_t(key) << 32) | std::uint32_t(r));
    }
    // Only bytes 4 to 7, the key, are sorted. The low half holds the row, already ascending
    // because items were pushed in row order.
    RadixSort(items, 4);
    std::vector<int> rows;
    rows.reserve(std::size_t(n));
    if (!descending)
        rows.insert(rows.end(), nulls.begin(), nulls.end());
    for (const std::uint64_t item : items)
        rows.push_back(int(item & 0xFFFFFFFFu));
    if (descending)
        rows.insert(rows.end(), nulls.begin(), nulls.end());
    return rows;
}

// Doubles as unsigned keys in the same order; 0 is null.
std::uint64_t DoubleKey(double v) {
    // Positive values get the top bit set so they rank above negatives. Negatives are inverted
    // whole, so a larger magnitude gives a smaller key.
    const auto bits = std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v); // -0 sorts as 0
    return (bits >> 63) ? ~bits : bits | (std::uint64_t{1} << 63);
}

std::vector<int> RowsOf(const std::vector<KeyRow>& items) {
    std::vector<int> rows(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        rows[i] = items[i].row;
    return rows;
}

std::vector<int> SortText(const Column& column, bool descending) {
    const int n = column.size();
    std::vector<std::uint16_t> weights;
    std::vector<std::uint32_t> offsets(std::size_t(n) + 1, 0);
    weights.reserve(column.pool().size());
    std::vector<KeyRow> items(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
        offsets[r] = static_cast<std::uint32_t>(weights.size());
        // A null cell adds no weights, so its key is 0, like an empty text: first when ascending
        // and last when descending.
        if (!column.isNull(r))
            AppendTurkishKey(column.bytesAt(r), weights);
        std::uint64_t prefix = 0;
        const std::size_t len = weights.size() - offsets[r];
        for (std::size_t i = 0; i < 4; ++i)
            prefix = (prefix << 16) | (i < len ? weights[offsets[r] + i] : 0);
        items[r] = {descending ? ~prefix : prefix, r};
    }
    // The closing offset lets offsets[row + 1] mark the end of the last row's weights.
    offsets[n] = static_cast<std::uint32_t>(weights.size());
    RadixSort(items);
    // Keys that tie on their first four letters are ordered by the rest.
    auto tailLess = [&](const KeyRow& a, const KeyRow& b) {
        const std::uint16_t* pa = weights.data() + offsets[a.row] + 4;
        const std::uint16_t* pb = weights.data() + offsets[b.row] + 4;
        const std::uint16_t* ea = weights.data() + offsets[a.row + 1];
        const std::uint16_t* eb = weights.data() + offsets[b.row + 1];
        return descending ? std::lexicographical_compare(pb, eb, pa, ea)
                          : std::lexicographical_compare(pa, ea, pb, eb);
    };
    auto longer = [&](const KeyRow& k) { return offsets[k.row + 1] - offsets[k.row] > 4; };
    // Walks runs of equal prefix keys. Only a run of two or more, holding a key longer than four
    // weights and not already in order, is sorted by its tails.
    for (std::size_t begin = 0; begin < items.size();) {
        std::size_t end = begin + 1;
        bool anyLonger = longer(items[begin]);
        while (end < items.size() && items[end].key == items[begin].key)
            anyLonger |= longer(items[end++]);
        if (anyLonger && end - begin > 1 &&
            !std::is_sorted(items.begin() + begin, items.begin() + end, tailLess))
            std::stable_sort(items.begin() + begin, items.begin() + end, tailLess);
        begin = end;
    }
    return RowsOf(items);
}

} // namespace

std::vector<int> SortedRows(const Column& column, Qt::SortOrder order) {
    const int n = column.size();
    const bool descending = order == Qt::DescendingOrder;
    // Blobs have no order, so the rows are returned as they are.
    if (column.type() == ColumnType::Blob) {
        std::vector<int> rows(static_cast<std::size_t>(n));
        std::iota(rows.begin(), rows.end(), 0);
        return rows;
    }
    if (column.storage() == Storage::Bytes)
        return SortText(column, descending);
    if (column.storage() != Storage::Float64)
        return SortNarrow(column, descending);
    std::vector<KeyRow> items(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
        // A null gets key 0, which ranks below every value's key when ascending and, once
        // inverted, above them all when descending.
        const std::uint64_t key = column.isNull(r) ? 0 : DoubleKey(column.doubleAt(r));
        items[r] = {descending ? ~key : key, r};
    }
    RadixSort(items);
    return RowsOf(items);
}

} // namespace nervalo
