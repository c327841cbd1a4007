/*
 * Turns column weights into pixel widths after setting 30 pixels of the grid width aside.
 */
#include "kit/WidthRule.h"
#include <cmath>
#include <numeric>

namespace nervalo {

std::vector<int> ProportionalWidths(const std::vector<int>& visibleWeights, int gridWidth) {
    const long long sum = std::accumulate(visibleWeights.begin(), visibleWeights.end(), 0LL);
    if (sum <= 0)
        return {};
    // Width 831 with weights 1 and 3: (831 − 30) ÷ 4 = 200.25, which truncates to 200, giving
    // widths 200 and 600.
    const double unit = std::trunc((double(gridWidth) - 30.0) / double(sum));
    std::vector<int> widths;
    widths.reserve(visibleWeights.size());
    for (const int weight : visibleWeights)
        widths.push_back(int(weight * unit));
    return widths;
}

} // namespace nervalo
