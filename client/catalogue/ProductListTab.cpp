/*
 * Shows one of two product lists, new products or campaign products, in a grid that loads from the
 * server in the background and hands a double-clicked item to the cart. The constructor builds the
 * chosen list's columns, binds the grid to source_ and gives a TabLoad hooks to unbind, rebind and
 * batch-update the grid. Goster starts a load on a cloned connection and, once rows are in, writes
 * their count into the tab's caption. GridAyarla lays out the columns on resize, and DblClick
 * passes the focused item to SepeteKoy. The site, connection, login record and cart are held by
 * reference.
 */
#include "ProductListTab.h"
#include "CatalogueGrid.h"
#include "StockSearchRules.h"
#include "common/BaglantiAc.h"
#include "common/BusyIndicator.h"
#include "common/DataSetHelpers.h"
#include "common/ErrorBox.h"
#include "remote/ResultLoading.h"
#include "remote/TServerMethods1Client.h"
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

namespace nervalo {

namespace {
const QColor kBeyaz(0xFF, 0xFF, 0xFF);
const QColor kGri(0xEF, 0xEF, 0xEF);
} // namespace

ProductListTab::ProductListTab(UrunListesi liste, TabSite& site, RemoteConnection& bagc,
                               TSonucBilgisi& sbilgi, CartEntry& cart, QWidget* parent)
    : QWidget(parent), liste_(liste), site_(site), bagc_(bagc), sbilgi_(sbilgi), cart_(cart) {
    // The grid is a child of the tab, so Qt deletes it with the tab.
    grid_ = new DataGrid(this);
    // Any list other than Yeniler builds the campaign columns.
    if (liste_ == UrunListesi::Yeniler)
        BuildYeniler();
    else
        BuildKampanyali();
    // Both lists use 40-pixel rows and the same data source.
    grid_->SetRowHeight(40);
    grid_->SetDataSource(&source_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);

    // TabLoad gets the site's busy indicator, the grid, and hooks that capture this; load_ is a
    // member, so the hooks cannot outlive the tab.
    LoadView view;
    view.busy = site_.Busy();
    view.control = grid_;
    view.detach = [this] { grid_->SetDataSource(nullptr); };
    view.attach = [this] { grid_->SetDataSource(&source_); };
    view.beginUpdate = [this] { grid_->BeginUpdate(); };
    view.endUpdate = [this] { grid_->EndUpdate(); };
    load_ = std::make_unique<TabLoad>(std::move(view));

    // With this as the context object, the connection ends when the tab is destroyed.
    connect(grid_, &DataGrid::Resized, this, [this] {
        // The campaign grid is not laid out while it loads.
        if (liste_ == UrunListesi::Yeniler || grid_->isEnabled())
            GridAyarla();
    });
    connect(grid_, &DataGrid::DoubleClicked, this, &ProductListTab::DblClick);
}

ProductListTab::~ProductListTab() {
    // Unbinding first keeps the grid from reading source_, a member that is destroyed before
    // QWidget's destructor deletes the grid child.
    grid_->SetDataSource(nullptr);
}

void ProductListTab::BuildYeniler() {
    setObjectName(QStringLiteral("YeniStoklar"));
    // These object names are the grid names that ColumnsOf uses for user-type columns, cxGrid6
    // here and cxkampanyali below.
    grid_->setObjectName(QStringLiteral("cxGrid6"));
    using H = Hucre;
    const H t = H::TekSatir;
    // Every label column here is one line (TekSatir); K uses KampanyaVar, so value 0 shows
    // nothing.
    KolonlariEkle(*grid_, {
                              {"OEM1", "Oem1", false, 2, 136, true, t},
                              {"OEM2", "Oem2", false, 2, 125, true, t},
                              {"OEM3", "Oem3", false, 2, 139, true, t},
                              {"BARKOD", "Barkod", true, 2, 199, true, t},
                              {"ADI", "Açıklama", true, 3, 291, true, t},
                              {"OEM4", "Oem4", false, 2, 244, true, t},
                              {"STOK_STOKNO", "", false, 1, 84, false, t},
                              {"FINISHKOD", "Finish Kod", true, 2, 404, true, t},
                              {"URETICIKODU", "Üretici Kod", false, 2, 404, true, t},
                              {"BARKOD_BARKODNO", "", false, 1, 84, false, t},
                              {"DIGERADI", "Diğer Adı", false, 3, 404, true, t},
                              {"DPKOD", "", false, 2, 404, false, t},
                              {"OEMNO", "Oem No", false, 2, 404, true, t},
                              {"BIRIM", "Birim", true, 1, 84, true, t},
                              {"MARKA", "Marka", true, 2, 404, true, t},
                              {"MODEL", "Model", true, 2, 404, true, t},
                              {"ANAGRUP", "Ana Grup", false, 2, 404, true, t},
                              {"OZELKOD", "Özel Kod", false, 2, 204, true, t},
                              {"KALAN", "", false, 1, 84, false, t},
                              {"PKOD", " ", false, 1, 404, false, t},
                              {"KDV", "", false, 1, 84, true, t},
                              {"ALINANSIPARIS", "", false, 1, 84, false, t},
                              {"VERILENSIPARIS", "", false, 1, 84, false, t},
                              {"FIYAT", "Liste Fiyatı2", false, 2, 84, true, t},
                              {"K", "Kampanyalı", true, 1, 0, true, H::KampanyaVar},
                              {"LISTEFIYAT1", "Liste Fiyatı", true, 2, 0, true, t},
                              {"KAMPFIYAT", "Kampanyalı Fiyatı", true, 2, 0, true, t},
                              {"INDIRIMYAZI", "Indirim Oran", true, 2, 0, true, H::Ortali},
                              {"INDIRIM", "İndirim Oran", false, 1, 0, false, t},
                              {"NETFIYAT", "Net Fiyatı", true, 2, 0, true, t},
                              {"KDVDAHIL", "KDV Dahil Fiyat", true, 2, 0, true, t},
                          });
    // White even rows and grey odd rows, the reverse of the campaign list, with cells in 13 px
    // Tahoma.
    GridColors colors;
    colors.evenRow = kBeyaz;
    colors.oddRow = kGri;
    UrunGridiKur(*grid_, colors, Yazi("Tahoma", 13));
}

void ProductListTab::BuildKampanyali() {
    setObjectName(QStringLiteral("KampanyaliStoklar"));
    grid_->setObjectName(QStringLiteral("cxkampanyali"));
    using H = Hucre;
    const H e = H::Etiket;
    // Unlike the new-products table, this one has RESIM, ESKIFIYAT, Y and DURUM, lacks LISTEFIYAT1
    // and KAMPFIYAT, and wraps most labels (Etiket).
    KolonlariEkle(*grid_, {
                              {"OEM1", "Oem1", false, 2, 136, true, e},
                              {"OEM2", "Oem2", false, 2, 125, true, e},
                              {"OEM3", "Oem3", false, 2, 139, true, e},
                              {"BARKOD", "Barkod", true, 2, 199, true, e},
                              {"ADI", "Açıklama", true, 3, 291, true, e},
                              {"OEM4", "Oem4", false, 2, 244, true, e},
                              {"STOK_STOKNO", "", false, 1, 84, false, e},
                              {"RESIM", "Resim", true, 1, 0, true, H::Resim},
                              {"FINISHKOD", "Finish Kod", true, 2, 404, true, e},
                              {"URETICIKODU", "Üretici Kod", false, 2, 404, true, e},
                              {"BARKOD_BARKODNO", "", false, 1, 84, false, e},
                              {"DIGERADI", "Diğer Adı", false, 3, 404, true, e},
                              {"DPKOD", "", false, 2, 404, false, e},
                              {"OEMNO", "Oem No", false, 2, 404, true, e},
                              {"BIRIM", "Birim", true, 1, 84, true, e},
                              {"MARKA", "Marka", true, 2, 404, true, e},
                              {"MODEL", "Model", true, 2, 404, true, e},
                              {"ANAGRUP", "Ana Grup", false, 2, 404, true, e},
                              {"OZELKOD", "Özel Kod", false, 2, 204, true, e},
                              {"KALAN", "", false, 1, 84, false, e},
                              {"PKOD", " ", false, 1, 404, false, e},
                              {"KDV", "", false, 1, 84, true, e},
                              {"ALINANSIPARIS", "", false, 1, 84, false, e},
                              {"VERILENSIPARIS", "", false, 1, 84, false, e},
                              {"ESKIFIYAT", "Liste Fiyatı", true, 2, 0, true, H::TekSatir},
                              {"FIYAT", "Kampanyalı Fiyatı", true, 2, 84, true, e},
                              {"Y", "Yeni", true, 1, 84, true, H::Yeni},
                              {"K", "Kampanyalı", true, 1, 84, true, H::Kampanya},
                              {"INDIRIM", "İndirim Oran", false, 1, 0, false, e},
                              {"INDIRIMYAZI", "İndirim Oran", true, 2, 0, true, H::Ortali},
                              {"NETFIYAT", "Net Fiyatı", true, 2, 0, true, e},
                              {"KDVDAHIL", "KDV Dahil Fiyat", true, 2, 0, true, e},
                              {"DURUM", "Durum", true, 1, 0, true, H::Durum},
                          });
    // Grey even rows and white odd rows, with cells in 11 px Arial.
    GridColors colors;
    colors.evenRow = kGri;
    colors.oddRow = kBeyaz;
    UrunGridiKur(*grid_, colors, Yazi("Arial", 11));
}

void ProductListTab::Goster() {
    // A page of a window that is not on screen is not shown to anyone yet
    // (the window is being built or signed in): it loads when it is.
    if (Loading() || !isVisible())
        return;
    // Everything the background part needs is copied first; it captures copies and shared
    // pointers, never this.
    const qint32 carino = sbilgi_.CARINO();
    const qint32 tip = sbilgi_.MusteriTipi();
    const UrunListesi liste = liste_;
    // The background part uses its own clone, not the window's connection.
    std::shared_ptr<RemoteConnection> clone = bagc_.Clone();
    // Set once the rows are in: a load that failed leaves the caption alone.
    auto rows = std::make_shared<std::optional<int>>();
    // The QPointer becomes null if the tab is deleted before the load ends, so the finish handler
    // then touches nothing.
    QPointer<ProductListTab> self(this);
    load_->Start(
        [clone, veri = veri_, liste, carino, tip, rows] {
            // When the connection cannot be opened this returns true and leaves rows empty, so the
            // caption stays as it was.
            if (!BaglantiAc(*clone, 0))
                return true;
            TServerMethods1Client proxy(*clone);
            // The new-products call sends only the customer number; the campaign call also sends
            // the user type.
            LoadPacket(*veri, liste == UrunListesi::Yeniler ? proxy.YenilerVer2(carino)
                                                            : proxy.KampanyaliVer2(carino, tip));
            SayiBicimle(*veri);
            *rows = veri->RecordCount();
            clone->Close();
            return false;
        },
        [self, rows](bool) {
            if (self && *rows)
                self->site_.SetCaption(QString::number(**rows) + QLatin1Char('=') +
                                       (self->liste_ == UrunListesi::Yeniler ? QStringLiteral("Yeni Stoklar")
                                                                             : QStringLiteral("Kampanyalı")));
        });
}

void ProductListTab::GridAyarla() {
    // A set screenWidth_ hook replaces the grid's screen width; with no hook and no screen, 0 goes
    // to GenisDuzen.
    const int screen =
        screenWidth_ ? screenWidth_() : (grid_->screen() ? grid_->screen()->geometry().width() : 0);
    // A wide layout applies the width rule inside one update bracket; any other layout gets a best
    // fit.
    if (GenisDuzen(screen)) {
        grid_->BeginUpdate();
        grid_->ApplyWidthRule();
        grid_->EndUpdate();
    } else {
        grid_->ApplyBestFit();
    }
}

void ProductListTab::DblClick() {
    try {
        // Without a focused row or a bound dataset there is nothing to add.
        if (!grid_->HasFocusedRow() || !grid_->Model().DataSet())
            return;
        // The stock number comes from the grid's focused row; veri_ is then moved to that row,
        // because the add flow reads the item from veri_.
        const int stokno = grid_->FocusedValue(QStringLiteral("STOK_STOKNO")).toInt();
        veri_->Locate(QStringLiteral("STOK_STOKNO"), stokno);
        // Yeniler maps to SepetKaynagi::Yeni and the campaign list to Kampanya.
        SepeteKoy(cart_, liste_ == UrunListesi::Yeniler ? SepetKaynagi::Yeni : SepetKaynagi::Kampanya, *veri_,
                  stokno);
    } catch (...) {
        ShowDefaultError(ErrorText(std::current_exception()));
    }
}

void ProductListTab::KolonGoster(const QString& field, bool shown) {
    // The qualified name reaches the free function, which this member's own name would otherwise
    // hide.
    nervalo::KolonGoster(*grid_, field, shown);
}

} // namespace nervalo
