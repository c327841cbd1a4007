#pragma once
// The two product lists: "Yeni Stoklar" (new products, YenilerVer2 into
// `YENILER`, grid `cxGrid6`) and "Kampanyalı Stoklar" (campaign products,
// KampanyaliVer2 into `kampstok`, grid `cxkampanyali`). Each list is fetched
// anew every time its tab is shown, with the loading protocol; the caption
// becomes "N=Yeni Stoklar" or "N=Kampanyalı". A double-click hands the
// product to the cart.
//
// A show while the list still loads starts nothing: the running load brings
// the fresh rows, and two loads never fill one dataset.
#include "CartEntry.h"
#include "common/TabLoad.h"
#include "common/TabSite.h"
#include "kit/DataGrid.h"
#include "kit/DataSource.h"
#include <functional>
#include <memory>

namespace nervalo {

class BusyIndicator;

enum class UrunListesi { Yeniler, Kampanyali };

class ProductListTab final : public QWidget {
    Q_OBJECT
public:
    // `site`, `bagc`, `sbilgi` and `cart` are the main window's and outlive
    // the tab.
    ProductListTab(UrunListesi liste, TabSite& site, RemoteConnection& bagc, TSonucBilgisi& sbilgi,
                   CartEntry& cart, QWidget* parent = nullptr);
    ~ProductListTab() override;

    // `YENILER` or `kampstok`; closed until the first load. Not to be
    // touched while Loading().
    ClientDataSet& veri() { return *veri_; }
    DataGrid* grid() const { return grid_; }
    bool Loading() const { return load_->Running(); }

    // The show event: starts a load unless one is running or the tab is not
    // on screen (its window hidden). A connection that
    // cannot be opened ends with the connection-failed box, the rows and the
    // caption as they were; an error of the call itself goes to the default
    // error box once the grid is usable again.
    void Goster();
    // The double-click: the focused product into the cart.
    void DblClick();
    // The width rule: the proportional rule when the screen is wider than
    // 1152 pixels, else best fit of every column.
    void GridAyarla();
    // Where the screen width comes from (tests); empty: the grid's screen.
    void SetScreenWidth(std::function<int()> width) { screenWidth_ = std::move(width); }
    // The user-type switch of a column (see TForm1::RegisterGridColumns).
    void KolonGoster(const QString& field, bool shown);

private:
    void BuildYeniler();
    void BuildKampanyali();

    UrunListesi liste_;
    TabSite& site_;
    RemoteConnection& bagc_;
    TSonucBilgisi& sbilgi_;
    CartEntry& cart_;
    // Shared with a running load, which may outlive the tab.
    std::shared_ptr<ClientDataSet> veri_ = std::make_shared<ClientDataSet>();
    DataSource source_{veri_.get()};
    DataGrid* grid_ = nullptr;
    std::unique_ptr<TabLoad> load_;
    std::function<int()> screenWidth_;
};

} // namespace nervalo
