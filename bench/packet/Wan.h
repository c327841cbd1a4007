#pragma once
// Figures over a dealer's line (SlowLink.h): time from request to a loaded
// dataset for answers of several sizes, the latency of a small call from a
// window's clone (open, call, close), and "Hepsini Seç" on a cart of 200
// lines (one such call per line), each with connections kept for reuse and
// with a fresh connection per open.
#include <functional>
#include <vector>

namespace nervalo::bench {

struct WanAnswer {
    const char* name;
    std::function<void()> select; // makes the stand-in answer SepetVer2 with this table
    int runs;
    const char* goal; // printed beside the figures
};

// `standInPort`: the stand-in server the line leads to. Prints its figures.
void RunWan(int standInPort, const std::vector<WanAnswer>& answers);

} // namespace nervalo::bench
