// The longest main-thread stall while the stock search tab of the real main
// window loads a 20,000-row answer. The rows are the reference server's own
// answer to a search (its columns and values), repeated to 20,000 and served
// by a local stand-in, because the server caps a search at 500 rows. The
// figure covers everything the user's event loop sees: the request, the
// decode on the worker, re-attaching the grid, the footers and the repaint.
#include "TestServer.h"
#include "app/TForm1.h"
#include "catalogue/StockListTab.h"
#include "codec/TableCodec.h"
#include "kit/ClientDataSet.h"
#include "kit/DataGrid.h"
#include "remote/ResultLoading.h"
#include "remote/TServerMethods1Client.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <httplib.h>
#include <thread>

using namespace nervalo;

namespace {
constexpr int kRows = 20000;

// The server's answer to a search for `word`, as a table.
Table ServerAnswer(int port, const QString& word) {
    RemoteConnection bagc;
    bagc.SetParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    bagc.SetParam(QStringLiteral("Port"), QString::number(port));
    bagc.SetCredentials(QStringLiteral("DEMO-BAYI"), QStringLiteral("BAYI"), QStringLiteral("1234"));
    bagc.Open();
    auto bilgi = std::make_unique<TSonucBilgisi>();
    bilgi->SetCARINO(1);
    ClientDataSet answer;
    {
        TServerMethods1Client proxy(bagc);
        LoadPacket(answer, proxy.StokAraGetir(word, std::move(bilgi)));
    }
    bagc.Close();
    return answer.Data();
}

// `sample`'s rows repeated to `rows` rows.
Table Repeated(const Table& sample, int rows) {
    ClientDataSet big;
    big.SetStructure(sample);
    for (int r = 0; r < rows; ++r)
        big.AppendRow(sample, r % sample.rowCount());
    return big.Data();
}

void Print(const char* what, double value, const char* unit, const char* goal = "") {
    std::printf("%-58s %10.1f %-3s %s\n", what, value, unit, goal);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    qputenv("NERVALO_SERVER_BINARY", NERVALO_SERVER_BINARY);
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(nervalo);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));

    TestServer server;
    if (!server.start()) {
        std::fprintf(stderr, "the reference server did not start\n");
        return 1;
    }
    const Table sample = ServerAnswer(server.port(), QStringLiteral("filtre"));
    if (sample.rowCount() == 0) {
        std::fprintf(stderr, "the server found nothing to repeat\n");
        return 1;
    }
    const Table big = Repeated(sample, kRows);
    QByteArray json = "{\"result\":";
    AppendTableJson(json, big);
    json += ",\"out\":{}}";
    const QByteArray binary = EncodeTableBinary(big);

    // The stand-in answers as the server does, in the form the client asks for.
    httplib::Server standIn;
    standIn.Get("/datasnap/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"server\":\"nervalo-server\",\"methods\":49}", "application/json");
    });
    standIn.Post(
        "/datasnap/TServerMethods1/StokAraGetir", [&](const httplib::Request& req, httplib::Response& res) {
            if (req.get_header_value("Accept").find(kBinaryTableContentType) != std::string::npos)
                res.set_content(binary.constData(), std::size_t(binary.size()), kBinaryTableContentType);
            else
                res.set_content(json.constData(), std::size_t(json.size()), "application/json");
        });
    const int port = standIn.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { standIn.listen_after_bind(); });

    TForm1 w;
    w.bagc().SetParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    w.bagc().SetParam(QStringLiteral("Port"), QString::number(port));
    w.sbilgi().SetCARINO(1);
    w.sbilgi().SetMusteriTipi(3);
    w.resize(1350, 652);
    w.show();
    auto* tab = w.findChild<StockListTab*>();
    auto* grid = w.findChild<DataGrid*>(QStringLiteral("cxGrid1"));

    for (int run = 1; run <= 3; ++run) {
        double longest = 0;
        QElapsedTimer last;
        QTimer ticks;
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longest = std::max(longest, double(last.nsecsElapsed()) / 1e6);
            last.restart();
        });
        QElapsedTimer total;
        bool started = false;
        QTimer::singleShot(20, [&] {
            w.araedit()->setText(QStringLiteral("filtre"));
            last.start();
            ticks.start();
            total.start();
            tab->SpeedButton2Click();
            started = true;
        });
        while (!started || tab->Searching())
            app.processEvents(QEventLoop::WaitForMoreEvents);
        const double searchMs = double(total.nsecsElapsed()) / 1e6;
        // The repaint that follows belongs to the search too.
        QTimer::singleShot(50, [&] { ticks.stop(); });
        while (ticks.isActive())
            app.processEvents(QEventLoop::WaitForMoreEvents);
        if (grid->RowCount() != kRows) {
            std::fprintf(stderr, "the grid shows %d rows, not %d\n", grid->RowCount(), kRows);
            return 1;
        }
        std::printf("run %d\n", run);
        Print("search of 20,000 rows, press to rows shown", searchMs, "ms");
        Print("longest main-thread stall during the search", longest, "ms", "< 50 ms");
    }
    standIn.stop();
    serving.join();
    return 0;
}
