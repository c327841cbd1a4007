// Robustness benchmark: what hostile or merely numerous clients do to a
// server, measured on one or more server binaries side by side (e.g. the
// current one and an older build):
//   - 2,000 idle kept-alive connections: a new client's small calls (p95) and RSS;
//   - slow connections (a header byte every 3 s): normal calls answered and
//     their worst time, and when the slow ones are cut;
//   - hostile inputs: a request line without end, 200,000 headers, 32
//     bodies of 8 MB at once, chunked with a length: statuses and peak RSS;
//   - small calls on one kept-alive connection per second.
//   bench_robust [--slow-seconds 60] [--idle 2000] [--slow 300] SERVER [SERVER…]
#include "Probe.h"
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace bench;

namespace {

// These are the defaults for --idle, --slow and --slow-seconds; positional arguments become
// `servers`.
struct Settings {
    int idle = 2000;
    int slow = 300;
    int slowSeconds = 60;
    QStringList servers;
};

using Figures = std::vector<std::pair<std::string, std::string>>;

// Always passes three doubles to snprintf, so integer figures are converted to double and printed
// with %.0f. Extra arguments the format does not use are ignored, and output is cut at 199
// characters.
std::string Fmt(const char* format, double a, double b = 0, double c = 0) {
    char text[200];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// Works on a sorted copy and takes index floor(p·n), clamped to the last element. With 40 samples
// and p = 0.95, that is index 38, the 39th smallest. An empty vector gives 0.
double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// Samples the server's RSS until stopped; keeps the peak.
class RssWatch final {
public:
    // Seeds the peak with one reading, then samples every 20 ms on a thread. thread_ is declared
    // after stop_ and peak_, so the thread starts only once both atomics are initialised. The
    // destructor stops and joins it, so peak() must be read while the watch is in scope.
    explicit RssWatch(long pid)
        : peak_(RssMb(pid)), thread_([this, pid] {
              while (!stop_) {
                  peak_ = std::max(peak_.load(), RssMb(pid));
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          }) {}
    ~RssWatch() {
        stop_ = true;
        thread_.join();
    }
    double peak() const { return peak_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<double> peak_{0};
    std::thread thread_;
};

// Opens up to `count` connections and stops at the first one that fails. Each sends one small
// call, and the answers are drained afterwards, so every connection is left idle and kept alive.
// Forty calls on fresh connections are then measured, and any non-200 status counts as failed,
// including 0 for a timeout.
void Idle(int port, long pid, int count, Figures& out) {
    std::vector<int> fds;
    for (int i = 0; i < count; ++i) {
        const int fd = Connect(port, 1000);
        if (fd < 0)
            break;
        fds.push_back(fd);
        // One call first, so the connection is a kept-alive one between calls.
        SendAll(fd, SmallRequest());
    }
    for (int fd : fds)
        ReadStatus(fd, 1000);
    std::vector<double> ms;
    int failed = 0;
    for (int i = 0; i < 40; ++i) {
        const Timed t = SmallCall(port, 1000);
        if (t.status == 200)
            ms.push_back(t.ms);
        else
            ++failed;
    }
    out.emplace_back("idle: connections held", Fmt("%.0f", static_cast<double>(fds.size())));
    out.emplace_back("idle: new client's calls failed", Fmt("%.0f of 40", failed));
    out.emplace_back("idle: new client's call p95", ms.empty() ? "-" : Fmt("%.1f ms", Percentile(ms, 0.95)));
    out.emplace_back("idle: server RSS", Fmt("%.0f MB", RssMb(pid)));
    for (int fd : fds)
        close(fd);
}

// Keeps `count` connections each sending one byte of a header that never ends, once per round of
// about 3 s. The byte index wraps around `head`. Meanwhile the main thread makes a normal call
// roughly every 200 ms, plus that call's own time.
void Slow(int port, int count, int seconds, Figures& out) {
    const std::string head = "POST /datasnap/TServerMethods1/KayanYaziGetir HTTP/1.1\r\nHost: x\r\nX-Slow: ";
    struct Conn {
        int fd;
        double since;
        std::size_t sent;
    };
    std::vector<Conn> conns;
    std::vector<double> lifetimes;
    std::atomic<bool> stop{false};
    for (int i = 0; i < count; ++i)
        conns.push_back({Connect(port, 1000), NowMs(), 0});
    std::thread slow([&] {
        while (!stop) {
            for (Conn& c : conns) {
                pollfd p{c.fd, POLLIN, 0};
                // A connection has ended when it failed to connect, when poll reports it readable
                // (the server answered or closed), or when a one-byte non-blocking send fails.
                const bool ended =
                    c.fd < 0 || poll(&p, 1, 0) == 1 ||
                    send(c.fd, &head[c.sent % head.size()], 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1;
                if (ended) {
                    if (c.fd >= 0) {
                        lifetimes.push_back((NowMs() - c.since) / 1000.0);
                        close(c.fd);
                    }
                    // An ended connection is replaced, so the pressure stays at `count`. A failed
                    // connect gets fd −1 and is retried next round without recording a lifetime.
                    c = {Connect(port, 1000), NowMs(), 0};
                } else {
                    ++c.sent;
                }
            }
            // Sleeps in 100 ms slices so stop is noticed within about 100 ms instead of 3 s.
            for (int i = 0; i < 30 && !stop; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    std::vector<double> ms;
    int calls = 0;
    const double end = NowMs() + seconds * 1000.0;
    while (NowMs() < end) {
        ++calls;
        const Timed t = SmallCall(port, 2000);
        if (t.status == 200)
            ms.push_back(t.ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    stop = true;
    // `lifetimes` is written only by the slow thread, and it is read below only after this join.
    slow.join();
    for (Conn& c : conns)
        if (c.fd >= 0)
            close(c.fd);
    out.emplace_back("slow: normal calls answered",
                     Fmt("%.0f of %.0f", static_cast<double>(ms.size()), calls));
    out.emplace_back("slow: normal call p95 / max", ms.empty()
                                                        ? "-"
                                                        : Fmt("%.1f / %.1f ms", Percentile(ms, 0.95),
                                                              *std::max_element(ms.begin(), ms.end())));
    // Reports how many slow connections the server cut and the median number of seconds each
    // survived.
    out.emplace_back("slow: slow connections cut",
                     lifetimes.empty()
                         ? "0"
                         : Fmt("%.0f, median after %.0f s", static_cast<double>(lifetimes.size()),
                               Percentile(lifetimes, 0.5)));
}

// Sends four hostile inputs one after another, each on its own connection. A final small call and
// an RSS reading show whether the server still answers.
void Hostile(int port, long pid, Figures& out) {
    { // A request line that never ends: up to 300 MB.
        RssWatch watch(pid);
        const int fd = Connect(port);
        const std::string chunk(1 << 20, 'a');
        SendAll(fd, "GET /");
        int sentMb = 0;
        // Sends 1 MB of 'a' per call, up to 300 MB, and stops when a send fails because the server
        // closed or the 5 s send timeout expired. sentMb is the count of whole megabytes accepted.
        while (sentMb < 300 && SendAll(fd, chunk))
            ++sentMb;
        const int status = ReadStatus(fd, 3000);
        close(fd);
        out.emplace_back("huge request line: status / MB taken", Fmt("%.0f / %.0f MB", status, sentMb));
        out.emplace_back("huge request line: peak RSS", Fmt("%.0f MB", watch.peak()));
    }
    {
        std::string many = "GET /datasnap/ HTTP/1.1\r\nHost: x\r\n";
        // Adds 200,000 copies of an 8-byte header line, about 1.6 MB of headers.
        for (int i = 0; i < 200000; ++i)
            many += "X-A: b\r\n";
        many += "\r\n";
        const int fd = Connect(port);
        SendAll(fd, many);
        out.emplace_back("200,000 headers: status", Fmt("%.0f", ReadStatus(fd, 10000)));
        close(fd);
    }
    {
        RssWatch watch(pid);
        std::string body = R"({"params":[[)";
        // Appends "1," until the body is 16 bytes short of 8 MiB (8,388,608), then closes the JSON
        // array.
        while (body.size() < (8u << 20) - 16)
            body += "1,";
        body += "1]]}";
        const std::string request = "POST /datasnap/TServerMethods1/KayanYaziGetir HTTP/1.1\r\nHost: x\r\n"
                                    "Content-Type: application/json\r\nContent-Length: " +
                                    std::to_string(body.size()) + "\r\n\r\n" + body;
        std::vector<int> statuses(32);
        std::vector<std::thread> threads;
        for (int i = 0; i < 32; ++i)
            threads.emplace_back([&, i] {
                const int fd = Connect(port);
                SendAll(fd, request);
                statuses[static_cast<std::size_t>(i)] = ReadStatus(fd, 60000);
                close(fd);
            });
        for (std::thread& t : threads)
            t.join();
        std::map<int, int> counts;
        for (int s : statuses)
            ++counts[s];
        std::string text;
        for (const auto& [status, n] : counts)
            text += std::to_string(n) + "×" + std::to_string(status) + " ";
        out.emplace_back("8 MB bodies ×32: statuses", text);
        out.emplace_back("8 MB bodies ×32: peak RSS", Fmt("%.0f MB", watch.peak()));
    }
    {
        // The declared length covers exactly one complete second request, sent as the body of a
        // request that also claims chunked encoding. The second read shows whether the server
        // answered that embedded request as well.
        const std::string smuggled = SmallRequest();
        const std::string request = "POST /datasnap/TServerMethods1/KayanYaziGetir HTTP/1.1\r\nHost: x\r\n"
                                    "Transfer-Encoding: chunked\r\nContent-Length: " +
                                    std::to_string(smuggled.size()) + "\r\n\r\n" + smuggled;
        const int fd = Connect(port);
        SendAll(fd, request);
        const int first = ReadStatus(fd, 3000);
        const int second = ReadStatus(fd, 1000);
        close(fd);
        out.emplace_back("chunked + length: status (then)", Fmt("%.0f (%.0f)", first, second));
    }
    const Timed after = SmallCall(port, 3000);
    out.emplace_back("after all: a small call", Fmt("%.0f in %.1f ms", after.status, after.ms));
    out.emplace_back("after all: server RSS", Fmt("%.0f MB", RssMb(pid)));
}

void KeptAliveRate(int port, Figures& out) {
    const int fd = Connect(port);
    const std::string request = SmallRequest();
    int calls = 0;
    const double end = NowMs() + 3000;
    // Stops at the first failed send or non-200 answer. The rate is the number of calls in the 3 s
    // window divided by 3.
    while (NowMs() < end && SendAll(fd, request) && ReadStatus(fd, 2000) == 200)
        ++calls;
    close(fd);
    out.emplace_back("small calls on one connection", Fmt("%.0f /s", calls / 3.0));
}

// Starts the binary on port 0 with a database in a temporary directory that is removed afterwards.
// It reads stdout until the listening line gives the actual port, waiting up to 120 s per read.
Figures Measure(const QString& binary, const Settings& s) {
    Figures out;
    QTemporaryDir dir;
    QProcess server;
    server.start(binary, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--database"),
                          dir.filePath(QStringLiteral("robust.db")), QStringLiteral("--demo")});
    static const QRegularExpression listening(QStringLiteral("listening on http://[^:]+:(\\d+)/"));
    QByteArray text;
    int port = 0;
    // waitForReadyRead returns false on timeout or when the process ends, which leaves port at 0.
    while (port == 0 && server.waitForReadyRead(120000)) {
        text += server.readAllStandardOutput();
        const QRegularExpressionMatch m = listening.match(QString::fromUtf8(text));
        port = m.hasMatch() ? m.captured(1).toInt() : 0;
    }
    if (port == 0) {
        out.emplace_back("server", "did not start");
        return out;
    }
    const long pid = static_cast<long>(server.processId());
    out.emplace_back("RSS at start", Fmt("%.0f MB", RssMb(pid)));
    // Every call below needs a session (else they would all be refused).
    out.emplace_back("signed in", SignIn(port) ? "yes" : "NO: the figures below are refusals");
    // The phases run in a fixed order, with the hostile inputs last. Each phase after
    // KeptAliveRate is separated by a one-second pause.
    KeptAliveRate(port, out);
    Idle(port, pid, s.idle, out);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Slow(port, s.slow, s.slowSeconds, out);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Hostile(port, pid, out);
    // terminate() sends SIGTERM. If the server has not exited within 15 s, it is killed.
    server.terminate();
    if (!server.waitForFinished(15000))
        server.kill();
    out.emplace_back("SIGTERM: exit code", Fmt("%.0f", server.exitCode()));
    return out;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    // Raises the soft open-file limit to the hard one, since the idle and slow phases together can
    // hold thousands of sockets.
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    Settings s;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        // Option values are taken with ++i. A missing value reads as an empty string and becomes
        // 0.
        if (args[i] == QLatin1String("--slow-seconds"))
            s.slowSeconds = args.value(++i).toInt();
        else if (args[i] == QLatin1String("--idle"))
            s.idle = args.value(++i).toInt();
        else if (args[i] == QLatin1String("--slow"))
            s.slow = args.value(++i).toInt();
        else
            s.servers << args[i];
    }
    if (s.servers.isEmpty())
        s.servers << QStringLiteral(NERVALO_SERVER_BINARY);
    std::vector<Figures> columns;
    for (const QString& server : s.servers) {
        std::fprintf(stderr, "measuring %s …\n", qPrintable(server));
        columns.push_back(Measure(server, s));
    }
    std::printf("%-40s", "");
    for (int i = 0; i < s.servers.size(); ++i)
        std::printf(" | %-28s", qPrintable(QStringLiteral("server %1").arg(i + 1)));
    std::printf("\n");
    // Row labels come from the first server's figures. The other columns are matched by row index
    // and left blank where a server has fewer rows.
    for (std::size_t row = 0; row < columns.front().size(); ++row) {
        std::printf("%-40s", columns.front()[row].first.c_str());
        for (const Figures& f : columns)
            std::printf(" | %-28s", row < f.size() ? f[row].second.c_str() : "");
        std::printf("\n");
    }
    for (int i = 0; i < s.servers.size(); ++i)
        std::printf("server %d: %s\n", i + 1, qPrintable(s.servers[i]));
    return 0;
}
