#pragma once
// The proportional column-width rule: with S the sum of the weights of the
// visible columns, the unit is Trunc((grid width − 30) ÷ S), computed in
// floating point, and each visible column gets weight × unit.
#include <vector>

namespace nervalo {

// The widths for the visible columns' weights, in the same order; empty when
// the weights add up to 0 or less (no visible weighted column: nothing is to
// change).
std::vector<int> ProportionalWidths(const std::vector<int>& visibleWeights, int gridWidth);

} // namespace nervalo
