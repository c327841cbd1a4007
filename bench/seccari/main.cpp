// The customer selection of a distributor with 20,000 customers: "list all"
// (CariAra with an empty text) from the press to the painted grid, rows
// loaded and best fitted; and the time one focus change takes to fill
// "Cari Bilgileri". The rows are the reference server's own answer (its
// columns and values, the demo having a few dozen customers), repeated to
// 20,000 with numbers of their own and served by a local stand-in.
#include "TestServer.h"
#include "codec/TableCodec.h"
#include "kit/ClientDataSet.h"
#include "kit/DataGrid.h"
#include "remote/ResultLoading.h"
#include "remote/TServerMethods1Client.h"
#include "sales/Tseccari.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <httplib.h>
#include <thread>

using namespace nervalo;

namespace {
constexpr int kRows = 20000;

void Connect(RemoteConnection& c, int port) {
    c.SetParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    c.SetParam(QStringLiteral("Port"), QString::number(port));
}

// The manager's list of every customer, as the server answers it.
Table ServerAnswer(int port) {
    RemoteConnection bag;
    Connect(bag, port);
    bag.Open();
    TServerMethods1Client proxy(bag);
    TSonucBilgisi mudur;
    mudur.Kopyala(*proxy.BuyukGetir(QStringLiteral("DEMO-MUDUR")));
    auto copy = std::make_unique<TSonucBilgisi>();
    copy->Kopyala(mudur);
    return proxy.CariAra(std::move(copy), QString())->table();
}

// `sample`'s rows repeated to `rows` rows, CARINO and CARIKOD made unique.
Table Repeated(const Table& sample, int rows) {
    ClientDataSet big;
    big.SetStructure(sample);
    for (int r = 0; r < rows; ++r) {
        big.AppendRow(sample, r % sample.rowCount());
        big.Edit();
        big.FieldByName(QStringLiteral("CARINO")).SetAsInteger(r + 1);
        big.FieldByName(QStringLiteral("CARIKOD"))
            .SetAsString(QStringLiteral("120.%1").arg(r + 1, 5, 10, QChar('0')));
        big.Post();
    }
    return big.Data();
}

void Print(const char* what, double value, const char* unit, const char* goal = "") {
    std::printf("%-58s %10.2f %-3s %s\n", what, value, unit, goal);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    qputenv("NERVALO_SERVER_BINARY", NERVALO_SERVER_BINARY);
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));

    TestServer server;
    if (!server.start()) {
        std::fprintf(stderr, "the reference server did not start\n");
        return 1;
    }
    const Table sample = ServerAnswer(server.port());
    if (sample.rowCount() == 0) {
        std::fprintf(stderr, "the server lists no customers\n");
        return 1;
    }
    const Table big = Repeated(sample, kRows);
    QByteArray json = "{\"result\":";
    AppendTableJson(json, big);
    json += ",\"out\":{}}";
    const QByteArray binary = EncodeTableBinary(big);

    httplib::Server standIn;
    standIn.Get("/datasnap/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"server\":\"nervalo-server\",\"methods\":49}", "application/json");
    });
    standIn.Post(
        "/datasnap/TServerMethods1/CariAra", [&](const httplib::Request& req, httplib::Response& res) {
            if (req.get_header_value("Accept").find(kBinaryTableContentType) != std::string::npos)
                res.set_content(binary.constData(), std::size_t(binary.size()), kBinaryTableContentType);
            else
                res.set_content(json.constData(), std::size_t(json.size()), "application/json");
        });
    const int port = standIn.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { standIn.listen_after_bind(); });

    RemoteConnection bag;
    Connect(bag, port);
    TSonucBilgisi bilgim;
    bilgim.SetMusteriTipi(2);
    Tseccari w(bag, bilgim);
    w.show();
    app.processEvents();

    std::printf("%d customers, window %dx%d\n", kRows, w.width(), w.height());
    for (int run = 1; run <= 5; ++run) {
        // The share of the wire and the decoding alone, for comparison.
        QElapsedTimer call;
        call.start();
        {
            bag.Open();
            TServerMethods1Client proxy(bag);
            proxy.CariAra(std::make_unique<TSonucBilgisi>(), QString());
        }
        bag.Close();
        const double callMs = double(call.nsecsElapsed()) / 1e6;
        QElapsedTimer t;
        t.start();
        w.sBitBtn2->click();
        w.repaint(); // the painted grid belongs to the figure
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (w.cxGrid1->RowCount() != kRows) {
            std::fprintf(stderr, "the grid shows %d rows, not %d\n", w.cxGrid1->RowCount(), kRows);
            return 1;
        }
        std::printf("run %d\n", run);
        Print("the call alone (request, transfer, decode)", callMs, "ms");
        Print("list all: call, load, best fit, paint", ms, "ms", "<= 300 ms");
    }

    // Focus changes down the list, each with its repaint of the group.
    std::vector<double> each;
    for (int row = 1; row <= 2000; row += 10) {
        QElapsedTimer t;
        t.start();
        w.cxGrid1->SetFocusedRow(row);
        w.cariBilgileri->repaint();
        each.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(each.begin(), each.end());
    double sum = 0;
    for (double v : each)
        sum += v;
    Print("focus change fills \"Cari Bilgileri\", mean", sum / double(each.size()), "ms", "<= 5 ms");
    Print("focus change fills \"Cari Bilgileri\", 95th percentile", each[each.size() * 95 / 100], "ms");
    Print("focus change fills \"Cari Bilgileri\", worst", each.back(), "ms", "<= 5 ms");
    standIn.stop();
    serving.join();
    return 0;
}
