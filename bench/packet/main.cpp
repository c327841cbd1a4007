// Table transfer figures: a generated 20,000 × 40 and 1,000,000 × 40 table
// served over loopback HTTP with the server's own encoders, measured from
// request to a loaded client dataset for the binary encoding, the JSON
// encoding through our reader, and QJsonDocument as the baseline; the bytes a
// dataset holds per cell; small calls per second on one keep-alive connection.
// Then the same served over a dealer's line (Wan.h), with the reference
// server's own answer to a catalogue search among the answers.
// `--quick`: 100,000 rows instead of 1,000,000; `--wan-big`: the large table
// over the line too (minutes).
#include "TestServer.h"
#include "Wan.h"
#include "codec/CompactTable.h"
#include "codec/TableCodec.h"
#include "kit/ClientDataSet.h"
#include "remote/JsonTableDecoder.h"
#include "remote/ResultLoading.h"
#include "remote/TServerMethods1Client.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <httplib.h>
#include <malloc.h>
#include <thread>
#include <tuple>
#include <zstd.h>

using namespace nervalo;

namespace {

// 10 int, 10 double, 4 bool, 16 short Turkish texts; about 2 % nulls.
Table MakeTable(int rows) {
    // Sixteen words, so next() % 16 indexes every one.
    static const char* words[] = {"YAĞ",  "FİLTRE", "BALATA", "ŞANZIMAN", "GÖSTERGE", "ÇAMURLUK",
                                  "AYNA", "KAPI",   "DİSK",   "SOĞUTMA",  "ÖN",       "ARKA",
                                  "SAĞ",  "SOL",    "ÜST",    "ALT"};
    Table t;
    for (int c = 0; c < 10; ++c)
        t.addColumn(QStringLiteral("I%1").arg(c), ColumnType::Int);
    for (int c = 0; c < 10; ++c)
        t.addColumn(QStringLiteral("D%1").arg(c), ColumnType::Float);
    for (int c = 0; c < 4; ++c)
        t.addColumn(QStringLiteral("B%1").arg(c), ColumnType::Bool);
    for (int c = 0; c < 16; ++c)
        t.addColumn(QStringLiteral("T%1").arg(c), ColumnType::Text);
    t.reserve(rows);
    // A fixed seed makes every run build the same table; the unsigned step wraps modulo 2^32.
    std::uint32_t x = 12345;
    auto next = [&x] { return x = x * 1664525u + 1013904223u; };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 40; ++c) {
            Column& col = t.column(c);
            // A draw before each cell makes it null one time in 50.
            if (next() % 50 == 0) {
                col.appendNull();
                continue;
            }
            // Ranges follow the addColumn order above: 0–9 int below 100,000, 10–19 float from
            // 0.00 to 9999.99, 20–23 bool, the rest text.
            if (c < 10)
                col.appendInt(static_cast<std::int32_t>(next() % 100000));
            else if (c < 20)
                col.appendDouble((next() % 1000000) / 100.0);
            else if (c < 24)
                col.appendBool(next() & 1);
            else {
                const char* w = words[next() % 16];
                col.appendBytes(w);
            }
        }
    }
    return t;
}

// The QJsonDocument path: parse the whole answer into a tree, then copy it
// into typed columns.
Table DecodeWithQJson(const QByteArray& body) {
    // Reads result.columns ({name, type}) and result.rows (arrays of cells); a body that fails to
    // parse yields empty objects and so a table with no columns.
    const QJsonObject result =
        QJsonDocument::fromJson(body).object().value(QStringLiteral("result")).toObject();
    Table t;
    for (const QJsonValue& c : result.value(QStringLiteral("columns")).toArray()) {
        ColumnType type;
        ParseColumnType(c.toObject().value(QStringLiteral("type")).toString().toStdString(), type);
        t.addColumn(c.toObject().value(QStringLiteral("name")).toString(), type);
    }
    for (const QJsonValue& row : result.value(QStringLiteral("rows")).toArray()) {
        const QJsonArray cells = row.toArray();
        for (int c = 0; c < t.columnCount(); ++c) {
            Column& col = t.column(c);
            // Cells match columns by position; Byte storage is filled as bool.
            const QJsonValue v = cells.at(c);
            if (v.isNull())
                col.appendNull();
            else if (col.storage() == Storage::Int32)
                col.appendInt(v.toInt());
            else if (col.storage() == Storage::Float64)
                col.appendDouble(v.toDouble());
            else if (col.storage() == Storage::Byte)
                col.appendBool(v.toBool());
            else
                col.appendBytes(v.toString().toStdString());
        }
    }
    return t;
}

// Packed as the server's front packs answers from this size on.
constexpr qsizetype kZstdFromBytes = 16 * 1024;

// A buffer of ZSTD_compressBound size holds any result, so one call at level 1 suffices; the
// output is truncated to its real size, or to empty on error.
QByteArray Zstd(const QByteArray& data) {
    QByteArray out(qsizetype(ZSTD_compressBound(std::size_t(data.size()))), Qt::Uninitialized);
    const std::size_t n =
        ZSTD_compress(out.data(), std::size_t(out.size()), data.constData(), std::size_t(data.size()), 1);
    out.truncate(ZSTD_isError(n) ? 0 : qsizetype(n));
    return out;
}

// The reference server's answer to a search for "filtre" as a dealer.
Table SearchAnswer() {
    // Set before TestServer starts so it can find the server binary.
    qputenv("NERVALO_SERVER_BINARY", NERVALO_SERVER_BINARY);
    TestServer server;
    // An empty table here makes main exit with 1.
    if (!server.start())
        return {};
    RemoteConnection connection;
    connection.SetParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    connection.SetParam(QStringLiteral("Port"), QString::number(server.port()));
    connection.SetCredentials(QStringLiteral("DEMO-BAYI"), QStringLiteral("BAYI"), QStringLiteral("1234"));
    connection.Open();
    auto bilgi = std::make_unique<TSonucBilgisi>();
    bilgi->SetCARINO(1);
    TServerMethods1Client proxy(connection);
    return proxy.StokAraGetir(QStringLiteral("filtre"), std::move(bilgi));
}

template <class F> double MedianMs(int runs, F f) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    // Figures are for a warm process: keep freed memory instead of handing it
    // back to the system, so each run does not pay first-touch page faults
    // again (on this kind of VM they cost more than the decoding itself).
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    QCoreApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    const bool wanBig = app.arguments().contains(QStringLiteral("--wan-big"));
    const int bigRows = quick ? 100000 : 1000000;

    // Both tables pre-encoded the way the server encodes them.
    struct Encoded {
        QByteArray json, binary;
    };
    // Wraps the table JSON as {"result":…,"out":{}}, the shape DecodeWithQJson reads.
    auto encode = [](const Table& t) {
        Encoded e;
        e.json = "{\"result\":";
        AppendTableJson(e.json, t);
        e.json += ",\"out\":{}}";
        e.binary = EncodeTableBinary(t);
        return e;
    };
    // Fetched first; without this answer nothing else runs.
    const Table searchTable = SearchAnswer();
    if (searchTable.rowCount() == 0) {
        std::fprintf(stderr, "the reference server gave no search answer\n");
        return 1;
    }
    const Encoded search = encode(searchTable);
    const Encoded small = encode(MakeTable(20000));
    const Encoded big = encode(MakeTable(bigRows));
    const char* bigName = bigRows == 1000000 ? "1M x 40" : "100k x 40";

    httplib::Server server;
    server.set_tcp_nodelay(true);
    // Kept connections stay as long as the reference server keeps them.
    server.set_keep_alive_max_count(1000000);
    server.set_keep_alive_timeout(60);
    // The table SepetVer2 serves; the measures and the WanAnswer select functions switch it
    // between requests.
    const Encoded* current = &small;
    // A small fixed JSON for any GET of /datasnap/.
    server.Get("/datasnap/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"server\":\"bench\"}", "application/json");
    });
    server.Post("/datasnap/TServerMethods1/SepetVer2", [&](const httplib::Request& req,
                                                           httplib::Response& res) {
        // The Accept header picks the encoding and Accept-Encoding the packing; the compact answer
        // is built from the plain binary buffer.
        const std::string accept = req.get_header_value("Accept");
        const bool binary = accept.find(kBinaryTableContentType) != std::string::npos;
        const bool compact = accept.find(kCompactTableContentType) != std::string::npos;
        const bool zstd = req.get_header_value("Accept-Encoding").find("zstd") != std::string::npos;
        const QByteArray* body = binary ? &current->binary : &current->json;
        const char* type = binary ? kBinaryTableContentType : "application/json";
        // The pre-encoded buffer is streamed as is; `body` points into an Encoded that outlives
        // the server.
        if (!compact && !zstd) {
            // Served from the encoded buffer without another copy of it.
            res.set_content_provider(static_cast<size_t>(body->size()), type,
                                     [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                         return sink.write(body->constData() + offset, length);
                                     });
            return;
        }
        // As the server's front does it, per request: the plain table made
        // compact, large answers packed.
        QByteArray out = compact ? EncodeTableCompact(DecodeTableBinary(*body)) : *body;
        // Only answers of 16 KiB or more are packed; smaller ones go unpacked without
        // Content-Encoding.
        if (zstd && out.size() >= kZstdFromBytes) {
            out = Zstd(out);
            res.set_header("Content-Encoding", "zstd");
        }
        res.set_content(out.constData(), std::size_t(out.size()), compact ? kCompactTableContentType : type);
    });
    server.Post("/datasnap/TServerMethods1/SepetSecimGuncelle",
                [](const httplib::Request&, httplib::Response& res) {
                    res.set_content("{\"result\":null,\"out\":{}}", "application/json");
                });
    // The port is picked by the system; listen_after_bind blocks, so it runs on its own thread
    // until server.stop().
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serverThread([&] { server.listen_after_bind(); });

    // Answers unpacked, as before packing was offered; `packed` takes them
    // packed, in the compact encoding.
    RemoteConnection connection([] { return MakeCurlTransport({true, false}); });
    connection.SetParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    connection.SetParam(QStringLiteral("Port"), QString::number(port));
    connection.Open();
    RemoteConnection packed;
    packed.SetParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    packed.SetParam(QStringLiteral("Port"), QString::number(port));
    packed.Open();
    auto loadCompactPacked = [&] {
        TServerMethods1Client proxy(packed);
        ClientDataSet ds;
        LoadPacket(ds, proxy.SepetVer2(1));
        return ds.RecordCount();
    };

    // Setting TableEncoding before each call lets one kept connection serve every encoding.
    auto loadVia = [&](const char* encoding) {
        connection.SetParam(QStringLiteral("TableEncoding"), QLatin1String(encoding));
        TServerMethods1Client proxy(connection);
        ClientDataSet ds;
        LoadPacket(ds, proxy.SepetVer2(1));
        return ds.RecordCount();
    };
    auto loadViaQJson = [&] {
        // Posts the request directly, so the body is decoded by DecodeWithQJson rather than the
        // proxy.
        HttpReply reply =
            connection.transport()->post(QStringLiteral("/datasnap/TServerMethods1/SepetVer2"),
                                         "{\"params\":[1]}", {{"Content-Type", "application/json"}});
        ClientDataSet ds;
        LoadPacket(ds, DecodeWithQJson(reply.body));
        return ds.RecordCount();
    };

    std::printf("decode only: encoded bytes in memory to a loaded dataset (median ms)\n");
    // Fewer runs for the big table: 9 and 3.
    for (const auto& [name, data, runs] : {std::tuple{"20k x 40", &small, 9}, std::tuple{bigName, &big, 3}}) {
        const QByteArray json = data->json;
        const double binary = MedianMs(runs, [&] {
            ClientDataSet ds;
            LoadPacket(ds, DecodeTableBinary(data->binary));
        });
        const double ours = MedianMs(runs, [&] {
            ClientDataSet ds;
            LoadPacket(ds, DecodeResultTable(data->json));
        });
        const double qjson = MedianMs(runs, [&] {
            ClientDataSet ds;
            LoadPacket(ds, DecodeWithQJson(data->json));
        });
        std::printf("  %-10s binary %8.1f ms   json %8.1f ms   QJsonDocument %8.1f ms   "
                    "(json %.1fx faster than QJsonDocument, binary %.1fx faster than json)\n",
                    name, binary, ours, qjson, qjson / ours, ours / binary);
        // Filled by the toCompact runs and read by fromCompact, so these two measures must run in
        // this order.
        QByteArray compact;
        const double toCompact =
            MedianMs(runs, [&] { compact = EncodeTableCompact(DecodeTableBinary(data->binary)); });
        const double fromCompact = MedianMs(runs, [&] {
            ClientDataSet ds;
            LoadPacket(ds, DecodeTableBinary(compact));
        });
        std::printf(
            "  %-10s compact: plain to compact %8.1f ms (the server's front), to a loaded dataset %8.1f ms\n",
            name, toCompact, fromCompact);
    }

    std::printf("over loopback HTTP: request to loaded dataset (median ms)\n");
    struct Case {
        const char* name;
        const Encoded* data;
        int rows;
        int runs;
    };
    for (const Case& c : {Case{"20k x 40", &small, 20000, 9}, Case{bigName, &big, bigRows, 3}}) {
        // Switched before any request, so the warm-up and every measured load get this table.
        current = c.data;
        // Untimed, so the first connection's setup stays out of the medians.
        loadVia("binary"); // warm-up
        const double binary = MedianMs(c.runs, [&] { loadVia("binary"); });
        const double json = MedianMs(c.runs, [&] { loadVia("json"); });
        const double qjson = MedianMs(c.runs, [&] { loadViaQJson(); });
        const double compact = MedianMs(c.runs, [&] { loadVia("compact"); });
        // Uses the packed connection, with current already set.
        const double compactPacked = MedianMs(c.runs, [&] { loadCompactPacked(); });
        std::printf("  %-10s binary %8.1f ms   json %8.1f ms   QJsonDocument %8.1f ms   "
                    "(json %.1fx faster than QJsonDocument, binary %.1fx faster than json)  [%.1f MB json, "
                    "%.1f MB binary]\n",
                    c.name, binary, json, qjson, qjson / json, json / binary, c.data->json.size() / 1e6,
                    c.data->binary.size() / 1e6);
        std::printf(
            "  %-10s compact %7.1f ms   compact+zstd %8.1f ms   (compact+zstd %.1fx faster than json)\n",
            c.name, compact, compactPacked, json / compactPacked);
    }

    {
        current = &big;
        connection.SetParam(QStringLiteral("TableEncoding"), QStringLiteral("binary"));
        TServerMethods1Client proxy(connection);
        ClientDataSet ds;
        LoadPacket(ds, proxy.SepetVer2(1));
        // E.g. 1,000,000 rows × 40 columns gives 40,000,000 cells to divide the dataset's memory
        // by.
        const double cells = double(ds.RecordCount()) * ds.FieldCount();
        std::printf("dataset memory: %.2f bytes per cell (%d rows x %d columns)\n",
                    ds.Data().memoryBytes() / cells, ds.RecordCount(), ds.FieldCount());
    }

    {
        TServerMethods1Client proxy(connection);
        // Calls run one after the other on the kept connection; 5,000 calls in 2.5 s print 2000
        // per second.
        const int calls = 5000;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < calls; ++i)
            proxy.SepetSecimGuncelle(i, 1);
        std::printf("small calls: %.0f per second on one keep-alive connection\n",
                    calls / (timer.nsecsElapsed() / 1e9));
    }

    // Closed before RunWan, which connects through its own relay.
    connection.Close();
    packed.Close();

    std::printf("encoded sizes (goal: binary <= 0.5x json)\n");
    // Every ratio is relative to the JSON size; zstd sizes are computed here, not taken from the
    // server.
    for (const auto& [name, data] : {std::pair{"search answer", &search}, std::pair{"20k x 40", &small}}) {
        const QByteArray compact = EncodeTableCompact(DecodeTableBinary(data->binary));
        const auto json = double(data->json.size());
        std::printf("  %-14s json %9.1f KB   plain binary %9.1f KB (%.2fx)   compact %9.1f KB (%.2fx)   "
                    "compact+zstd %9.1f KB (%.2fx)   json+zstd %9.1f KB\n",
                    name, json / 1e3, data->binary.size() / 1e3, data->binary.size() / json,
                    compact.size() / 1e3, compact.size() / json, Zstd(compact).size() / 1e3,
                    Zstd(compact).size() / json, Zstd(data->json).size() / 1e3);
    }
    std::printf("  the search answer is the reference server's, %d rows\n", searchTable.rowCount());
    // The select lambdas capture current by reference, so RunWan switches this live server's
    // answer; the big table joins only with --wan-big.
    std::vector<bench::WanAnswer> answers{
        {"search answer", [&] { current = &search; }, 5, ""},
        {"20k x 40 (a 20,000-line cart)", [&] { current = &small; }, 3, "goal >= 3x faster"},
    };
    if (wanBig)
        answers.push_back({bigName, [&] { current = &big; }, 1, ""});
    // The relay in RunWan forwards to this server's port.
    bench::RunWan(port, answers);

    // stop ends listen_after_bind, letting the server thread be joined.
    server.stop();
    serverThread.join();
    return 0;
}
