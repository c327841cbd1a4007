#pragma once
// The stock list tab ("Stok Listesi"): the catalogue search started from the
// main window's search box, the stock grid `cxGrid1` over the dataset `stok`,
// its width rule, the price information cell, its popup menu `popstok`, and
// the hand-over of an item to the cart.
//
// A search runs the loading protocol: the search box is disabled and the
// grid detached while a worker calls StokAraGetir on its own connection
// clone; the completion on the main thread re-attaches the grid, selects the
// search text and writes the row count into the tab caption ("N=Stok
// Listesi"), or on failure empties the list, shows the connection-failed box
// and resets the caption to "Stok Listesi".
#include "CartEntry.h"
#include "common/TabLoad.h"
#include "common/TabSite.h"
#include "kit/DataGrid.h"
#include "kit/DataSource.h"
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QAction;
class QLineEdit;
class QMenu;

namespace nervalo {

class BusyIndicator;

class StockListTab final : public QWidget {
    Q_OBJECT
public:
    // `site`, `bagc`, `sbilgi` and `cart` are the main window's and outlive
    // the tab. The search runs from the site's search bar and shows the
    // site's busy indicator.
    StockListTab(TabSite& site, RemoteConnection& bagc, TSonucBilgisi& sbilgi, CartEntry& cart,
                 QWidget* parent = nullptr);
    ~StockListTab() override;

    // The last search result; closed until the first successful search.
    // Not to be touched while Searching().
    ClientDataSet& stok() { return *stok_; }
    DataGrid* cxGrid1() const { return grid_; }
    bool Searching() const { return load_->Running(); }

    // "Ara", and Enter in the search box: makes the stock tab the active
    // page, refuses a text of fewer than three characters (after trimming)
    // with a warning, else starts the search with the untrimmed text. Does
    // nothing while a search runs.
    void SpeedButton2Click();
    // "Temizle": nothing while a search runs; else empties the list and the
    // search box, drops the grid's filters and shows the stock tab.
    void SpeedButton1Click();
    // The width rule: above 1152 pixels of window width the four price
    // columns with rows 60 high, else the "Fiyat Bilgisi" column with rows
    // 100 high and OEM1–OEM3 80 wide; then the proportional rule.
    void StokGridAyarla();
    // Double-click and "Sepete Ekle": the focused item into the cart.
    void cxGrid1DBTableView1DblClick();
    // "Stok Hareketleri": the movements of the focused item, in their window.
    void StokHareketGoster();
    // "Siparişleri Göster" (S3) opens the order lines of a stock item through
    // `open`; the item stays disabled until one is given, and does nothing
    // without a focused row (an empty list).
    void SetSiparisleriGoster(std::function<void(qint32 stokno)> open);
    // The "Fiyat Bilgisi" text of a dataset row (see FiyatBilgisiMetni);
    // without the campaign line once the campaign columns are taken away
    // from the user.
    QString FiyatBilgisi(int dataRow) const;
    // The user-type switch of a column (see TForm1::RegisterGridColumns).
    void KolonGoster(const QString& field, bool shown);

    // The search work, on a worker: opens `baglanti` (a clone of the main
    // connection), calls StokAraGetir with `text` and `bilgi` and loads the
    // packet into `stok` with its amounts formatted; true when it failed (no
    // connection, an error, or a packet without IND1). `rows` gets the row
    // count.
    static bool StokListesiAl(RemoteConnection& baglanti, ClientDataSet& stok, const QString& text,
                              std::unique_ptr<TSonucBilgisi> bilgi, int& rows);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildGrid();
    void BuildPopup();
    void AramaBitti(bool hata, int rows);
    // The focused row's stock number, or nullopt (no row, no such column).
    std::optional<int> OdaktakiStokNo() const;

    TabSite& site_;
    SearchBar bar_;
    QMenu* popstok_ = nullptr; // items S2, B1, S3, StokHareketleri1
    QAction* s3_ = nullptr;
    std::function<void(qint32 stokno)> siparisleriGoster_;
    RemoteConnection& bagc_;
    TSonucBilgisi& sbilgi_;
    CartEntry& cart_;
    // Shared with a running search, which may outlive the tab.
    std::shared_ptr<ClientDataSet> stok_ = std::make_shared<ClientDataSet>();
    DataSource DataSource1_{stok_.get()};
    DataGrid* grid_ = nullptr;
    std::unique_ptr<TabLoad> load_;
    bool kampanyaGizli_ = false;
};

} // namespace nervalo
