#include "Wan.h"
#include "SlowLink.h"
#include "kit/ClientDataSet.h"
#include "remote/ResultLoading.h"
#include "remote/TServerMethods1Client.h"
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace nervalo::bench {

namespace {

// Each direction of the relay delays 20 ms.
constexpr auto kRoundTrip = std::chrono::milliseconds(40);
constexpr double kBitsPerSecond = 20e6;
constexpr int kCartLines = 200;

// How the client uses the line: today every open connects afresh and asks
// the server whether it is one, and tables come in the plain binary
// encoding, unpacked; then with connections kept for reuse; then also with
// compact tables and packed answers.
struct Way {
    // name heads the column, tuning goes to MakeCurlTransport, tableEncoding into the
    // TableEncoding parameter.
    const char* name;
    CurlTuning tuning;
    const char* tableEncoding;
};
// Order matters: Line divides the first column by the last for its ratio.
constexpr Way kWays[] = {{"today", {false, false}, "binary"},
                         {"kept conn.", {true, false}, "binary"},
                         {"+compact,zstd", {true, true}, "compact"}};
constexpr int kWayCount = int(std::size(kWays));

// Returns the middle of the sorted times; with an even count it takes the upper middle, e.g. 4
// runs give index 2. runs must be at least 1.
template <class F> double MedianMs(int runs, F f) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// One way's medians in ms, answers in the order of the answers vector, and the connections made
// while measuring.
struct Figures {
    double smallCall = 0;
    double selectAll = 0;
    std::vector<double> answers;
    int connections = 0;
};

Figures Measure(const SlowLink& link, const Way& way, const std::vector<WanAnswer>& answers) {
    RemoteConnection main([tuning = way.tuning] { return MakeCurlTransport(tuning); });
    main.SetParam(QStringLiteral("TableEncoding"), QLatin1String(way.tableEncoding));
    main.SetParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    main.SetParam(QStringLiteral("Port"), QString::number(link.port()));
    // Paid outside the timing, and the counter is read only after it.
    main.Open(); // the program's own first connection, not measured
    main.Close();
    const int connectionsBefore = link.connections();
    // What a window or worker does for one call: a clone, open, call, close.
    const auto windowCall = [&](const auto& call) {
        // Every measured call clones main, so it pays whatever an open costs under this way's
        // tuning.
        const std::unique_ptr<RemoteConnection> clone = main.Clone();
        clone->Open();
        {
            TServerMethods1Client proxy(*clone);
            call(proxy);
        }
        clone->Close();
    };
    Figures f;
    f.smallCall =
        MedianMs(15, [&] { windowCall([](TServerMethods1Client& p) { p.SepetSecimGuncelle(1, 1); }); });
    // Timed once over 200 sequential calls, each with its own clone.
    f.selectAll = MedianMs(1, [&] {
        for (int line = 1; line <= kCartLines; ++line)
            windowCall([line](TServerMethods1Client& p) { p.SepetSecimGuncelle(line, 1); });
    });
    for (const WanAnswer& answer : answers) {
        answer.select();
        f.answers.push_back(MedianMs(answer.runs, [&] {
            windowCall([](TServerMethods1Client& p) {
                ClientDataSet ds;
                LoadPacket(ds, p.SepetVer2(1));
            });
        }));
    }
    f.connections = link.connections() - connectionsBefore;
    return f;
}

// Prints label, each way's ms, then first over last: 120 ms today and 30 ms with full tuning print
// 4.0x.
void Line(const char* what, const double (&ms)[kWayCount], const char* goal) {
    std::printf("  %-46s", what);
    for (const double m : ms)
        std::printf(" %11.1f ms", m);
    std::printf("  %6.1fx  %s\n", ms[0] / ms[kWayCount - 1], goal);
}

} // namespace

void RunWan(int standInPort, const std::vector<WanAnswer>& answers) {
    // One relay for all ways; Measure counts per way by difference of its counter.
    const SlowLink link(standInPort, kRoundTrip, kBitsPerSecond);
    std::printf("over a %lld ms round trip, %.0f Mbit/s line (a relay on loopback), median ms\n",
                static_cast<long long>(kRoundTrip.count()), kBitsPerSecond / 1e6);
    std::vector<Figures> figures;
    for (const Way& way : kWays)
        figures.push_back(Measure(link, way, answers));
    std::printf("  %-46s", "");
    for (const Way& way : kWays)
        std::printf(" %14s", way.name);
    std::printf("  faster\n");
    // `pick` takes one figure from each way's Figures to fill a row.
    const auto row = [&](const char* what, auto pick, const char* goal) {
        double ms[kWayCount];
        for (int w = 0; w < kWayCount; ++w)
            ms[w] = pick(figures[std::size_t(w)]);
        Line(what, ms, goal);
    };
    row(
        "small call from a window (open, call, close)", [](const Figures& f) { return f.smallCall; },
        "goal <= 45 ms");
    row(
        "\"Hepsini Seç\", 200 lines (one call per line)", [](const Figures& f) { return f.selectAll; }, "");
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const QByteArray what = QByteArray("time to dataset: ") + answers[i].name;
        row(
            what.constData(), [i](const Figures& f) { return f.answers[i]; }, answers[i].goal);
    }
    std::printf("  TCP connections made:");
    for (const Figures& f : figures)
        std::printf(" %d", f.connections);
    std::printf(" (in the order above)\n");
}

} // namespace nervalo::bench
