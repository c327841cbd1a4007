#pragma once
// A small deterministic generator (splitmix64): the same seed gives the same
// demo data on every machine, unlike the standard distributions.
#include <QtGlobal>

namespace nervalo {

class DemoRandom final {
public:
    explicit DemoRandom(quint64 seed) : state_(seed) {}

    quint64 next() {
        quint64 z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 … n−1 (n > 0).
    int below(int n) { return static_cast<int>(next() % static_cast<quint64>(n)); }
    // lo … hi inclusive.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }

private:
    quint64 state_;
};

} // namespace nervalo
