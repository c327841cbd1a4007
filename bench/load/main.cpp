// Load benchmark: N simulated dealers against a real server, then a check
// of the database that no acknowledged order was lost or stored twice and
// no cart line was lost. Prints throughput, latency per method, errors by
// class and the share of calls each dealer got answered. Exits 1 when the
// check fails, so a test can run it too.
//   bench_load [--dealers 200] [--seconds 120] [--think-ms 1000] [--order-every 5]
//              [--server PATH]                      start a server on a fresh SQLite file
//              [--url URL --database LOCATION]      or load a running one (e.g. behind nginx)
//              [--insecure]                         accept a self-signed certificate
#include "Dealers.h"
#include "Verify.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <curl/curl.h>

namespace {

struct Options {
    bench::LoadSettings load;
    QString server = QStringLiteral(NERVALO_SERVER_BINARY);
    QString database;
};

Options Parse(const QStringList& args) {
    Options o;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const QString v = args.value(i + 1);
        if (a == QLatin1String("--insecure")) {
            o.load.insecure = true;
            continue;
        }
        ++i;
        if (a == QLatin1String("--dealers"))
            o.load.dealers = v.toInt();
        else if (a == QLatin1String("--seconds"))
            o.load.seconds = v.toInt();
        else if (a == QLatin1String("--think-ms"))
            o.load.thinkMs = v.toInt();
        else if (a == QLatin1String("--order-every"))
            o.load.orderEvery = std::max(1, v.toInt());
        else if (a == QLatin1String("--server"))
            o.server = v;
        else if (a == QLatin1String("--url"))
            o.load.url = v;
        else if (a == QLatin1String("--database"))
            o.database = v;
    }
    return o;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

int StartServer(QProcess& process, const QString& binary, const QString& database) {
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(binary, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--database"),
                           database, QStringLiteral("--demo")});
    static const QRegularExpression listening(QStringLiteral("listening on http://[^:]+:(\\d+)/"));
    QByteArray out;
    while (process.waitForReadyRead(120000)) {
        out += process.readAllStandardOutput();
        const QRegularExpressionMatch m = listening.match(QString::fromUtf8(out));
        if (m.hasMatch())
            return m.captured(1).toInt();
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    Options o = Parse(QCoreApplication::arguments());
    QTemporaryDir dir;
    QProcess server;
    if (o.load.url.isEmpty()) {
        o.database = dir.filePath(QStringLiteral("load.db"));
        const int port = StartServer(server, o.server, o.database);
        if (port == 0) {
            std::fprintf(stderr, "bench_load: the server %s did not start\n", qPrintable(o.server));
            return 2;
        }
        o.load.url = QStringLiteral("http://127.0.0.1:%1").arg(port);
    }
    if (o.database.isEmpty()) {
        std::fprintf(stderr, "bench_load: --url needs --database to check the orders\n");
        return 2;
    }
    o.load.runId = QString::number(QDateTime::currentMSecsSinceEpoch(), 36);
    const bench::Ledger before = bench::ReadLedger(o.database);
    if (!before.error.isEmpty()) {
        std::fprintf(stderr, "bench_load: cannot read %s: %s\n", qPrintable(o.database),
                     qPrintable(before.error));
        return 2;
    }

    std::printf("%d dealers, think %d ms, %d s against %s\n", o.load.dealers, o.load.thinkMs, o.load.seconds,
                qPrintable(o.load.url));
    std::fflush(stdout);
    const bench::LoadResult r = bench::RunDealers(o.load);

    std::size_t answered = 0;
    std::printf("\n%-20s %8s %9s %9s %9s\n", "method", "answered", "p50 ms", "p95 ms", "p99 ms");
    std::vector<double> all;
    for (auto it = r.methods.begin(); it != r.methods.end(); ++it) {
        const std::vector<double>& ms = it.value().ms;
        answered += ms.size();
        all.insert(all.end(), ms.begin(), ms.end());
        std::printf("%-20s %8zu %9.1f %9.1f %9.1f\n", qPrintable(it.key()), ms.size(), Percentile(ms, 0.5),
                    Percentile(ms, 0.95), Percentile(ms, 0.99));
    }
    std::printf("%-20s %8zu %9.1f %9.1f %9.1f\n", "all", answered, Percentile(all, 0.5),
                Percentile(all, 0.95), Percentile(all, 0.99));
    std::printf("\nthroughput: %.1f calls/s over %.1f s\n", static_cast<double>(answered) / r.seconds,
                r.seconds);

    std::printf("errors by class:%s\n", r.errors.isEmpty() ? " none" : "");
    for (auto it = r.errors.begin(); it != r.errors.end(); ++it)
        std::printf("  %-60s %d\n", qPrintable(it.key()), it.value());
    std::printf("answers saying \"database is locked\": %d\n", r.lockedAnswers);

    const std::vector<double>& share = r.dealerShare;
    const long below90 = std::count_if(share.begin(), share.end(), [](double s) { return s < 0.9; });
    std::printf("dealers' answered share: min %.1f %%, median %.1f %%; below 90 %%: %ld of %zu\n",
                100 * (share.empty() ? 0 : *std::min_element(share.begin(), share.end())),
                100 * Percentile(share, 0.5), below90, share.size());

    const bench::Verdict v = bench::Verify(o.database, o.load.runId, r.acknowledgedOrders, r.attemptedOrders,
                                           before.cartQuantity, r.quantityAdded);
    std::printf("orders: %lld sent, %lld acknowledged, %d lost, %d duplicated, %d stored without an answer\n",
                static_cast<long long>(r.attemptedOrders.size()),
                static_cast<long long>(r.acknowledgedOrders.size()), v.lost, v.duplicated,
                v.unacknowledgedStored);
    std::printf("cart quantities: before %lld + added %lld = now %lld + ordered %lld: %s\n",
                static_cast<long long>(v.quantityBefore), static_cast<long long>(v.quantityAdded),
                static_cast<long long>(v.quantityNow), static_cast<long long>(v.quantityOrdered),
                v.linesBalance() ? "balanced" : "NOT BALANCED");
    if (!v.error.isEmpty())
        std::printf("database check failed: %s\n", qPrintable(v.error));

    if (server.state() != QProcess::NotRunning) {
        server.terminate();
        server.waitForFinished(15000);
    }
    curl_global_cleanup();
    const bool sound = v.error.isEmpty() && v.lost == 0 && v.duplicated == 0 && v.linesBalance() &&
                       answered > 0 &&
                       !r.acknowledgedOrders.isEmpty(); // a run where every order was refused proves nothing
    return sound ? 0 : 1;
}
