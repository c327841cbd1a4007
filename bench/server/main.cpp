// The server's data path on the real server over loopback HTTP: stock
// search, the cart and small writes, for each catalogue size, and
// optionally side by side with another build of the server (today's, say)
// on a copy of the same seeded file.
//   bench_server [--sizes 10000,100000,1000000] [--requests 200] [--seconds 3] [--server PATH]
//                [--baseline PATH] [--database SEEDED.db] [--hard-reps 8]
// Per server and size: seed seconds (0 when a seeded file was copied), the
// search on one keep-alive connection (median, p95), with 8 clients
// (searches/s, p95) and 32 clients (searches/s), each of the hardest texts
// (short codes mixed with words: p95 of --hard-reps runs, worst printed),
// SepetVer2 with 32 clients (calls/s), SepetEkle2 on one kept-alive
// connection (calls/s) and with 32 writers (calls/s, p99, max). With
// --baseline every figure is printed with its ratio to the baseline's.
// --database PATH may also be postgresql://…: the servers then use that
// database as it is (seeded once before), one after the other.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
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

// Short codes, alone and next to words: without an index for them these
// read the whole catalogue.
const char* const kHardSearches[] = {
    "A4 B8",   "FILTRE XQ", "X5 FILTRE",  "Q7 TDI",   "H7", "B8",    "1K",      "D 1.6",   "V KAYISI",
    "16 FORD", "FD 12",     "A4",         "Q7",       "X5", "XQ",    "B8 2.0",  "I20 1.4", "CR-V 2.0",
    "77 12",   "55 FIAT",   "1K 2.0 TDI", "H7 BOSCH", "ZZ", "J 1.6", "III 1.6",
};

struct Options {
    QList<int> sizes{10000, 100000, 1000000};
    int requests = 200;
    int seconds = 3;
    int hardReps = 8;
    QString server = QStringLiteral(NERVALO_SERVER_BINARY);
    QString baseline;
    QString database; // a seeded file to copy, or a PostgreSQL URL to use as it is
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
        } else if (args[i] == QLatin1String("--baseline")) {
            o.baseline = args[i + 1];
        } else if (args[i] == QLatin1String("--database")) {
            o.database = args[i + 1];
        } else if (args[i] == QLatin1String("--hard-reps")) {
            o.hardReps = args[i + 1].toInt();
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

// Starts `binary` on `database`, seeding `size` demo items unless size is 0.
bool Start(Server& s, const QString& binary, const QString& database, int size) {
    s.process.setProgram(binary);
    QStringList args{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--database"), database};
    if (size > 0)
        args << QStringLiteral("--demo") << QStringLiteral("--demo-size") << QString::number(size);
    s.process.setArguments(args);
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

const char* const kPath = "/datasnap/TServerMethods1/";

// The workstation record of DEMO-BAYI, signed in as the demo manager acting
// for account `carino`, and the manager's session token.
struct Session {
    std::string token;
    QJsonObject login;
};

Session SignIn(int port) {
    httplib::Client client("127.0.0.1", port);
    Session s;
    const auto bayi = client.Post("/datasnap/TServerMethods1/BuyukGetir", Body({QStringLiteral("DEMO-BAYI")}),
                                  "application/json");
    if (bayi)
        s.login = QJsonDocument::fromJson(QByteArray::fromStdString(bayi->body))
                      .object()
                      .value("result")
                      .toObject();
    client.set_basic_auth("MUDUR", "1234");
    const auto mudur = client.Post("/datasnap/TServerMethods1/BuyukGetir",
                                   Body({QStringLiteral("DEMO-MUDUR")}), "application/json");
    if (mudur)
        s.token = mudur->get_header_value("X-Session-Token");
    return s;
}

QJsonObject LoginFor(const Session& s, int carino) {
    QJsonObject login = s.login;
    QJsonObject fields = login.value("fields").toObject();
    fields["FADI"] = QStringLiteral("BAYI");
    fields["FAKTIF"] = 1;
    fields["FCARINO"] = carino;
    fields["FMusteriTipi"] = 3;
    fields["FSIFRE"] = QStringLiteral("1234");
    fields["FSaticiNo"] = 1;
    fields["FSirano"] = 1;
    login["fields"] = fields;
    return login;
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0
                     : v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// One kind of call: the method and its bodies, used in turn; a write sends
// a fresh Idempotency-Key each time.
struct Call {
    std::string method;
    std::vector<std::string> bodies;
    bool write = false;
};

httplib::Client KeptAlive(int port, const Session& s) {
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_read_timeout(60, 0);
    client.set_bearer_token_auth(s.token);
    return client;
}

bool Send(httplib::Client& client, const Call& call, std::size_t i, int* rows = nullptr) {
    static std::atomic<long> keys{0};
    httplib::Headers headers;
    if (call.write)
        headers.emplace("Idempotency-Key", "bench-" + std::to_string(QCoreApplication::applicationPid()) +
                                               "-" + std::to_string(++keys));
    const auto res =
        client.Post(kPath + call.method, headers, call.bodies[i % call.bodies.size()], "application/json");
    if (!res || res->status != 200 || res->body.find("\"error\"") != std::string::npos) {
        static std::atomic<int> reported{0};
        if (++reported <= 3)
            std::fprintf(stderr, "bench_server: %s failed: %s\n", call.method.c_str(),
                         res ? res->body.substr(0, 200).c_str() : "no answer");
        return false;
    }
    if (rows)
        *rows += QJsonDocument::fromJson(QByteArray::fromStdString(res->body))["result"]["rowCount"].toInt();
    return true;
}

// Latencies in milliseconds of `count` calls on one keep-alive connection.
std::vector<double> Latencies(int port, const Session& s, const Call& call, int count, int* rows = nullptr) {
    httplib::Client client = KeptAlive(port, s);
    std::vector<double> ms;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer t;
        t.start();
        if (!Send(client, call, static_cast<std::size_t>(i),
                  i < static_cast<int>(call.bodies.size()) ? rows : nullptr))
            break;
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    return ms;
}

struct Load {
    double perSecond = 0;
    std::vector<double> ms; // every call's latency
};

// `clients` keep-alive clients calling as fast as answers come, `seconds` long.
Load Concurrent(int port, const Session& s, const Call& call, int clients, int seconds) {
    std::atomic<bool> stop{false};
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            httplib::Client client = KeptAlive(port, s);
            for (std::size_t i = static_cast<std::size_t>(c) * 7; !stop; ++i) {
                QElapsedTimer t;
                t.start();
                if (Send(client, call, i))
                    latencies[static_cast<std::size_t>(c)].push_back(static_cast<double>(t.nsecsElapsed()) /
                                                                     1e6);
            }
        });
    QElapsedTimer t;
    t.start();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (std::thread& th : threads)
        th.join();
    Load load;
    for (const auto& l : latencies)
        load.ms.insert(load.ms.end(), l.begin(), l.end());
    load.perSecond = static_cast<double>(load.ms.size()) * 1000.0 / static_cast<double>(t.elapsed());
    return load;
}

using Figures = std::vector<std::pair<std::string, double>>;

Call Searches(const Session& s, const char* const* begin, const char* const* end) {
    Call call{"StokAraGetir", {}, false};
    for (auto p = begin; p != end; ++p)
        call.bodies.push_back(Body({QString::fromLatin1(*p), LoginFor(s, 1)}));
    return call;
}

// The server's search statement for `text`, written out for the database's
// own shell: the columns the server reads, words of two letters or more
// through the index on SQLite (see store/Stock.cpp), LIKE for the rest.
std::string ShellSearch(const QString& text, bool sqlite) {
    static const char* const kColumns =
        "s.stokno, s.barkod, s.adi, s.digeradi, s.oem1, s.oem2, s.oem3, s.oem4, s.oemno, s.finishkod, "
        "s.ureticikodu, s.barkodno, s.dpkod, s.pkod, s.birim, s.marka, s.model, s.anagrup, s.ozelkod, "
        "s.durum, s.resim, s.yeni, s.kampanya, s.kalan, s.alinansiparis, s.verilensiparis, s.kdv, "
        "CASE WHEN s.kampanya = 1 AND s.kampfiyat > 0 THEN s.kampfiyat ELSE s.listefiyat END, "
        "s.listefiyat, s.kampfiyat";
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList match;
    for (const QString& w : words) {
        if (!sqlite || w.size() < 2)
            continue;
        if (w.size() >= 3) {
            match << QLatin1Char('"') + w + QLatin1Char('"');
            continue;
        }
        QStringList group;
        for (char16_t c = 0x20; c < 0x7f; ++c) {
            if (c >= u'a' && c <= u'z')
                continue;
            // Quoted for the index ("" inside a phrase), then for SQL ('').
            const QString n = c == u'"'    ? QStringLiteral("\"\"")
                              : c == u'\'' ? QStringLiteral("''")
                                           : QString(QChar(c));
            group << QStringLiteral("\"%1%2\"").arg(w, n) << QStringLiteral("\"%1%2\"").arg(n, w);
        }
        match << QLatin1Char('(') + group.join(QLatin1String(" OR ")) + QLatin1Char(')');
    }
    QString sql = QStringLiteral("SELECT %1 FROM ").arg(QLatin1String(kColumns));
    sql += match.isEmpty()
               ? QStringLiteral("stok s WHERE 1 = 1")
               : QStringLiteral("stok_ara f JOIN stok s ON s.stokno = f.rowid WHERE stok_ara MATCH '%1'")
                     .arg(match.join(QLatin1String(" AND ")));
    for (const QString& w : words)
        if (match.isEmpty() || w.size() < 3)
            sql += QStringLiteral(" AND s.arama LIKE '%%1%' ESCAPE '\\'").arg(w);
    sql += match.isEmpty() ? QStringLiteral(" ORDER BY s.stokno LIMIT 500;\n")
                           : QStringLiteral(" ORDER BY f.rowid LIMIT 500;\n");
    return sql.toStdString();
}

// The median time the database's own shell (sqlite3 or psql) takes for the
// search texts, `reps` rounds; 0 when the shell cannot run.
double ShellMedianMs(const QString& database, int reps) {
    const bool sqlite = !database.startsWith(QLatin1String("postgres"));
    std::string script = sqlite ? ".timer on\n.output /dev/null\n" : "\\timing on\n\\o /dev/null\n";
    for (int r = 0; r < reps; ++r)
        for (const char* text : kSearches)
            script += ShellSearch(QString::fromLatin1(text), sqlite);
    QProcess shell;
    if (sqlite)
        shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), database});
    else {
        // psql knows no schema parameter: the server's ?schema=NAME becomes
        // the search path.
        const qsizetype query = database.indexOf(QLatin1Char('?'));
        const QString schema = QUrlQuery(QUrl(database)).queryItemValue(QStringLiteral("schema"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!schema.isEmpty())
            env.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c search_path=%1,public").arg(schema));
        shell.setProcessEnvironment(env);
        shell.start(QStringLiteral("psql"),
                    {QStringLiteral("-X"), QStringLiteral("-q"), database.left(query)});
    }
    if (!shell.waitForStarted())
        return 0;
    shell.write(script.c_str());
    shell.closeWriteChannel();
    shell.waitForFinished(10 * 60 * 1000);
    static const QRegularExpression sqliteTime(QStringLiteral("Run Time: real ([0-9.]+)"));
    static const QRegularExpression psqlTime(QStringLiteral("Time: ([0-9.]+) ms"));
    std::vector<double> ms;
    const QString out = QString::fromUtf8(shell.readAllStandardOutput());
    for (const QRegularExpressionMatch& m : (sqlite ? sqliteTime : psqlTime).globalMatch(out))
        ms.push_back(m.captured(1).toDouble() * (sqlite ? 1000.0 : 1.0));
    return Percentile(ms, 0.5);
}

// Every figure of one server on one database, named.
Figures Measure(const Options& o, int port, double seedSeconds) {
    const Session s = SignIn(port);
    Figures f;
    f.emplace_back("seed s", seedSeconds);
    const Call search = Searches(s, std::begin(kSearches), std::end(kSearches));
    int rows = 0;
    Latencies(port, s, search, static_cast<int>(search.bodies.size()), &rows); // warm the caches
    f.emplace_back("rows/search", static_cast<double>(rows) / static_cast<double>(search.bodies.size()));
    const std::vector<double> one = Latencies(port, s, search, o.requests);
    f.emplace_back("search x1 median ms", Percentile(one, 0.5));
    f.emplace_back("search x1 p95 ms", Percentile(one, 0.95));
    const Load x8 = Concurrent(port, s, search, 8, o.seconds);
    f.emplace_back("search x8 /s", x8.perSecond);
    f.emplace_back("search x8 p95 ms", Percentile(x8.ms, 0.95));
    f.emplace_back("search x32 /s", Concurrent(port, s, search, 32, o.seconds).perSecond);

    double worst = 0;
    for (const char* text : kHardSearches) {
        const Call hard = Searches(s, &text, &text + 1);
        const double p95 = Percentile(Latencies(port, s, hard, o.hardReps), 0.95);
        f.emplace_back(std::string("hard p95 ms \"") + text + "\"", p95);
        worst = std::max(worst, p95);
    }
    f.emplace_back("hard p95 ms, worst", worst);

    Call cart{"SepetVer2", {}, false};
    for (int carino = 1; carino <= 8; ++carino)
        cart.bodies.push_back(Body({carino}));
    f.emplace_back("SepetVer2 x32 /s", Concurrent(port, s, cart, 32, o.seconds).perSecond);

    // Writes go to accounts of their own so the carts read above stay as seeded.
    Call add{"SepetEkle2", {}, true};
    for (int carino = 9; carino <= 16; ++carino)
        for (int item = 1; item <= 4; ++item)
            add.bodies.push_back(Body({LoginFor(s, carino), carino, item * 37, QString(), QString(), 1, 20,
                                       0.0, 0.0, 1, 0, 0.0, 0.0, 0.0}));
    QElapsedTimer t;
    t.start();
    const std::vector<double> writes = Latencies(port, s, add, o.requests * 2);
    f.emplace_back("SepetEkle2 x1 /s",
                   static_cast<double>(writes.size()) * 1e9 / static_cast<double>(t.nsecsElapsed()));
    const Load w32 = Concurrent(port, s, add, 32, o.seconds);
    f.emplace_back("SepetEkle2 x32 /s", w32.perSecond);
    f.emplace_back("SepetEkle2 x32 p99 ms", Percentile(w32.ms, 0.99));
    f.emplace_back("SepetEkle2 x32 max ms", Percentile(w32.ms, 1.0));
    return f;
}

// Runs `binary` on a fresh copy of the seeded file (or the given PostgreSQL
// database), or seeds `size` items into a new file.
bool Run(const Options& o, const QString& binary, int size, Figures* figures) {
    QTemporaryDir dir;
    QString database = dir.filePath(QStringLiteral("bench.db"));
    int seed = size;
    if (o.database.startsWith(QLatin1String("postgres"))) {
        database = o.database;
        seed = 0;
    } else if (!o.database.isEmpty()) {
        if (!QFile::copy(o.database, database)) {
            std::fprintf(stderr, "bench_server: cannot copy %s\n", qPrintable(o.database));
            return false;
        }
        seed = 0;
    }
    Server server;
    if (!Start(server, binary, database, seed))
        return false;
    *figures = Measure(o, server.port, seed > 0 ? server.seedSeconds : 0);
    // The database's own time for the same searches, on the same data while
    // the server is idle; its ratio says what the server adds.
    const double shell = ShellMedianMs(database, 4);
    figures->emplace_back("shell search median ms", shell);
    figures->emplace_back("server/shell search", shell > 0 ? figures->at(2).second / shell : 0.0);
    server.process.terminate();
    server.process.waitForFinished(10000);
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const Options o = Parse(QCoreApplication::arguments());
    std::printf("nervalo-server over loopback HTTP, %s; %d search texts, %d hard texts, %d requests\n",
                o.database.startsWith(QLatin1String("postgres")) ? "PostgreSQL" : "SQLite",
                static_cast<int>(std::size(kSearches)), static_cast<int>(std::size(kHardSearches)),
                o.requests);
    const QList<int> sizes = o.database.isEmpty() ? o.sizes : QList<int>{0};
    for (const int size : sizes) {
        Figures base, ours;
        if (!o.baseline.isEmpty() && !Run(o, o.baseline, size, &base))
            return 1;
        if (!Run(o, o.server, size, &ours))
            return 1;
        std::printf("\nitems: %s\n", size > 0 ? qPrintable(QString::number(size)) : "as in the database");
        if (base.empty()) {
            for (const auto& [name, value] : ours)
                std::printf("%-36s %12.2f\n", name.c_str(), value);
        } else {
            std::printf("%-36s %12s %12s %8s\n", "figure", "baseline", "this", "ratio");
            for (std::size_t i = 0; i < ours.size(); ++i)
                std::printf("%-36s %12.2f %12.2f %8.2f\n", ours[i].first.c_str(), base[i].second,
                            ours[i].second, base[i].second > 0 ? ours[i].second / base[i].second : 0.0);
        }
        std::fflush(stdout);
    }
    return 0;
}
