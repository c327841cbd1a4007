#pragma once
// What the catalogue tests share: the real main window pointed at a server
// (the real one or a fault server) with a signed-in record filled in, keys
// typed one event per character, a cart entry that records the flows it is
// asked to run, and data packets for the fault server.
#include "TestServer.h"
#include "app/TForm1.h"
#include "catalogue/CartEntry.h"
#include "catalogue/ProductListTab.h"
#include "catalogue/StockListTab.h"
#include "client/remote/FaultServer.h"
#include "codec/TableCodec.h"
#include "ordering/Cart.h"
#include "support/PersonDrives.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace nervalo::testing {

// The cart entry of the main window, recording the flows instead of running
// them; the cart dataset is the real one.
class RecordingCart final : public CartEntry {
public:
    RecordingCart(RemoteConnection& bagc, TSonucBilgisi& sbilgi) : real_(bagc, sbilgi) {}
    ClientDataSet& sepet() override { return real_.sepet(); }
    void SepetYenile() override {
        calls << QStringLiteral("SepetYenile");
        real_.SepetYenile();
    }
    bool Yukleniyor() const override { return real_.Yukleniyor(); }
    void SepetSatirDegistir(int sirano) override {
        calls << QStringLiteral("SepetSatirDegistir %1").arg(sirano);
    }
    void SepeteEkle(SepetKaynagi kaynak, const ClientDataSet&, int stokno) override {
        const char* flow = kaynak == SepetKaynagi::Stok   ? "StokSepeteEkle"
                           : kaynak == SepetKaynagi::Yeni ? "YeniSepeteEkle"
                                                          : "KampanyaSepeteEkle";
        calls << QStringLiteral("%1 %2").arg(QLatin1String(flow)).arg(stokno);
    }
    QStringList calls;

private:
    Cart real_;
};

// Installs RecordingCart for the windows built while it lives.
struct CartRecorder {
    CartRecorder() {
        SetCartEntryFactory([this](RemoteConnection& b, TSonucBilgisi& s) {
            auto cart = std::make_unique<RecordingCart>(b, s);
            last = cart.get();
            return cart;
        });
    }
    ~CartRecorder() { SetCartEntryFactory(nullptr); }
    RecordingCart* last = nullptr;
};

// The main window as a signed-in dealer (or staff) would have it, talking
// to the server on `port`, shown at its design size.
struct MainWindow {
    explicit MainWindow(int port, qint32 carino = 1, qint32 musteriTipi = 3) {
        w.bagc().SetParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
        w.bagc().SetParam(QStringLiteral("Port"), QString::number(port));
        w.bagc().SetParam(QStringLiteral("ReadTimeout"), QStringLiteral("20000"));
        w.sbilgi().SetCARINO(carino);
        w.sbilgi().SetMusteriTipi(musteriTipi);
        w.sbilgi().SetADI(QStringLiteral("BAYI"));
        const DemoUser user = DemoUserFor(carino, musteriTipi);
        w.bagc().SetCredentials(user.workstation, user.name, user.password);
        w.resize(1350, 652);
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            qWarning("the main window was not exposed");
    }
    StockListTab* stock() const { return w.findChild<StockListTab*>(); }
    DataGrid* grid(const char* name) const { return w.findChild<DataGrid*>(QLatin1String(name)); }
    ProductListTab* products(const char* gridName) const {
        return qobject_cast<ProductListTab*>(grid(gridName)->parentWidget());
    }
    QString caption(const char* sheet) const {
        QTabWidget* tabs = w.pageControl();
        return tabs->tabText(tabs->indexOf(tabs->findChild<QWidget*>(QLatin1String(sheet))));
    }
    // Clicks the tab of a sheet, as the user would.
    void showTab(const char* sheet) {
        QTabWidget* tabs = w.pageControl();
        const int i = tabs->indexOf(tabs->findChild<QWidget*>(QLatin1String(sheet)));
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
    }
    // Types `text` into the empty search box and presses Enter.
    void search(const QString& text) {
        w.araedit()->clear();
        Type(w.araedit(), text);
        QTest::keyClick(w.araedit(), Qt::Key_Return);
    }
    TForm1 w;
};

// A grid row of `grid` whose field `field` holds `value`, or -1.
inline int GridRowOf(const DataGrid& grid, const QString& field, const QVariant& value) {
    const int column = grid.ColumnOfField(field);
    for (int row = 0; row < grid.RowCount(); ++row)
        if (grid.Model().data(grid.Model().index(row, column), DataGridModel::ValueRole) == value)
            return row;
    return -1;
}

// Double-clicks a shown cell of grid row `row`.
inline void DoubleClickRow(DataGrid& grid, int row, const QString& field) {
    QTableView* view = grid.View();
    const QRect cell = view->visualRect(grid.Model().index(row, grid.ColumnOfField(field)));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

// A JSON table answer of a data-packet method.
inline QByteArray PacketAnswer(const Table& table) {
    QByteArray json;
    AppendTableJson(json, table);
    return FaultServer::Http(200, "application/json", "{\"result\":" + json + ",\"out\":{}}");
}

// A table with the given float columns and rows of values (in column order).
inline Table FloatTable(const QStringList& columns, const QList<QList<double>>& rows) {
    Table t;
    for (const QString& c : columns)
        t.addColumn(c, ColumnType::Float);
    for (const QList<double>& r : rows)
        for (int c = 0; c < r.size(); ++c)
            t.column(c).appendDouble(r[c]);
    return t;
}

// The "method" and "params" of each line of the server's request log.
inline QList<QJsonObject> LoggedCalls(const QString& path) {
    QFile f(path);
    QList<QJsonObject> out;
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.isEmpty())
                out << QJsonDocument::fromJson(line).object();
    return out;
}

} // namespace nervalo::testing
