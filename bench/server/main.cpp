// Stock search on the real server: for each catalogue size, seed the demo
// data into a fresh SQLite file, then measure StokAraGetir over loopback
// HTTP with varied search texts as the client sends them (upper case,
// Turkish letters typed as plain ones): median and p95 latency on one
// keep-alive connection, and requests per second with 8 and 32 concurrent
// keep-alive clients. Prints one table row per size.
//   bench_server [--sizes 10000,100000,1000000] [--requests 200] [--seconds 3] [--server PATH]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <httplib.h>
#include <thread>

namespace {

// What dealers type: part names, makes and models, brands, code and OEM
// number fragments.
const char* const kSearches[] = {
    "FILTRE",
    "YAG FILTRESI",
    "HAVA FILTRESI FORD",
    "ON FREN BALATASI",
    "FREN DISKI RENAULT",
    "BUJI NGK",
    "AMORTISOR",
    "TRIGER SETI",
    "DEBRIYAJ SETI FIAT",
    "MOTOR TAKOZU",
    "FAR AMPULU H7",
    "RENAULT CLIO",
    "TOYOTA COROLLA",
    "ROT BASI",
    "DEVIRDAIM POMPASI",
    "BSC1001",
    "MNN10234",
    "TRW100",
    "FD123",
    "POLEN FILTRESI HYUNDAI",
    "SALINCAK OPEL",
    "MARS MOTORU",
    "V KAYISI GATES",
    "YAKIT FILTRESI",
    "TERMOSTAT",
};

struct Options {
    QList<int> sizes{10000, 100000, 1000000};
    int requests = 200;
    int seconds = 3;
    QString server = QStringLiteral(NERVALO_SERVER_BINARY);
};

Options Parse(const QStringList& args) {
    Options o;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--sizes")) {
            o.sizes.clear();
            for (const QString& s : args[i + 1].split(QLatin1Char(',')))
                o.sizes << s.toInt();
        } else if (args[i] == QLatin1String("--requests")) {
            o.requests = args[i + 1].toInt();
        } else if (args[i] == QLatin1String("--seconds")) {
            o.seconds = args[i + 1].toInt();
        } else if (args[i] == QLatin1String("--server")) {
            o.server = args[i + 1];
        }
    }
    return o;
}

std::string Body(const QJsonArray& params) {
    return QJsonDocument(QJsonObject{{QStringLiteral("params"), params}})
        .toJson(QJsonDocument::Compact)
        .toStdString();
}

const char* const kSearchPath = "/datasnap/TServerMethods1/StokAraGetir";

struct Server {
    QProcess process;
    int port = 0;
    double seedSeconds = 0;
};

bool Start(Server& s, const Options& o, const QString& database, int size) {
    s.process.setProgram(o.server);
    s.process.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--database"),
                            database, QStringLiteral("--demo"), QStringLiteral("--demo-size"),
                            QString::number(size)});
    QElapsedTimer timer;
    timer.start();
    s.process.start();
    static const QRegularExpression listening(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)/"));
    QByteArray out;
    while (s.process.state() != QProcess::NotRunning && timer.elapsed() < 30 * 60 * 1000) {
        s.process.waitForReadyRead(200);
        out += s.process.readAllStandardOutput();
        const QRegularExpressionMatch m = listening.match(QString::fromUtf8(out));
        if (m.hasMatch()) {
            s.port = m.captured(1).toInt();
            s.seedSeconds = static_cast<double>(timer.elapsed()) / 1000.0;
            return true;
        }
    }
    std::fprintf(stderr, "bench_server: the server did not start: %s\n",
                 s.process.readAllStandardError().constData());
    return false;
}

QJsonObject Login(int port) {
    httplib::Client client("127.0.0.1", port);
    const auto res = client.Post("/datasnap/TServerMethods1/BuyukGetir", Body({QStringLiteral("DEMO-BAYI")}),
                                 "application/json");
    return res ? QJsonDocument::fromJson(QByteArray::fromStdString(res->body))
                     .object()
                     .value("result")
                     .toObject()
               : QJsonObject();
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0
                     : v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

std::vector<std::string> Bodies(const QJsonObject& login) {
    std::vector<std::string> bodies;
    for (const char* s : kSearches)
        bodies.push_back(Body({QString::fromLatin1(s), login}));
    return bodies;
}

// Latencies in milliseconds of `count` searches on one keep-alive connection.
std::vector<double> Latencies(int port, const std::vector<std::string>& bodies, int count, int* rows) {
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    std::vector<double> ms;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer t;
        t.start();
        const auto res =
            client.Post(kSearchPath, bodies[static_cast<std::size_t>(i) % bodies.size()], "application/json");
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        if (!res || res->status != 200) {
            std::fprintf(stderr, "bench_server: a search failed\n");
            break;
        }
        if (i < static_cast<int>(bodies.size()))
            *rows +=
                QJsonDocument::fromJson(QByteArray::fromStdString(res->body))["result"]["rowCount"].toInt();
    }
    return ms;
}

double Throughput(int port, const std::vector<std::string>& bodies, int clients, int seconds) {
    std::atomic<long> done{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            for (std::size_t i = static_cast<std::size_t>(c); !stop; ++i) {
                const auto res = client.Post(kSearchPath, bodies[i % bodies.size()], "application/json");
                if (res && res->status == 200)
                    ++done;
            }
        });
    QElapsedTimer t;
    t.start();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (std::thread& th : threads)
        th.join();
    return static_cast<double>(done) * 1000.0 / static_cast<double>(t.elapsed());
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const Options o = Parse(QCoreApplication::arguments());
    std::printf("StokAraGetir over loopback HTTP, SQLite, %d search texts, %d requests per size\n\n",
                static_cast<int>(std::size(kSearches)), o.requests);
    std::printf("%10s %10s %12s %10s %10s %12s %12s\n", "items", "seed s", "rows/search", "median ms",
                "p95 ms", "req/s x8", "req/s x32");
    for (const int size : o.sizes) {
        QTemporaryDir dir;
        Server server;
        if (!Start(server, o, dir.filePath(QStringLiteral("bench.db")), size))
            return 1;
        const std::vector<std::string> bodies = Bodies(Login(server.port));
        int rows = 0;
        Latencies(server.port, bodies, static_cast<int>(bodies.size()), &rows); // warm the caches
        rows = 0;
        const std::vector<double> ms = Latencies(server.port, bodies, o.requests, &rows);
        const double x8 = Throughput(server.port, bodies, 8, o.seconds);
        const double x32 = Throughput(server.port, bodies, 32, o.seconds);
        std::printf("%10d %10.1f %12.0f %10.2f %10.2f %12.0f %12.0f\n", size, server.seedSeconds,
                    static_cast<double>(rows) / static_cast<double>(bodies.size()), Percentile(ms, 0.5),
                    Percentile(ms, 0.95), x8, x32);
        std::fflush(stdout);
        server.process.terminate();
        server.process.waitForFinished(10000);
    }
    return 0;
}
