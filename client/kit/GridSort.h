#pragma once
// Stable sorting of a typed column's rows, for the grid's index: numbers by a
// radix sort of order-preserving keys, texts by Turkish collation keys (a
// radix sort on their first four letters, then the rest where those tie).
#include "codec/Table.h"
#include <Qt>
#include <vector>

namespace nervalo {

// Every row of `column` (0 … size-1) in sorted order; equal values keep row
// order; nulls first when ascending, last when descending. A blob column
// keeps row order.
std::vector<int> SortedRows(const Column& column, Qt::SortOrder order);

} // namespace nervalo
