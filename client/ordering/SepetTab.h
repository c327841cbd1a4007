#pragma once
// The tab "Sepet": the cart grid, the selection buttons, the overdue warning,
// the (hidden) totals and the buttons "Gönder" and "Excel Kaydet". Every
// change reloads `sepet` from the server; the totals and the tab caption are
// recomputed only when the tab is shown (both) and after a selection change
// (totals), so other changes leave them at their earlier values.
#include "common/BusyIndicator.h"
#include "common/TabLoad.h"
#include "common/TabSite.h"
#include "kit/DataGrid.h"
#include "kit/DataSource.h"
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QPushButton;

namespace nervalo {

class Cart;

// What the tab needs beyond its site; each member may be empty.
struct SepetSekmesiBaglami {
    std::function<int()> ekranGenisligi; // screen width; the real screen when empty
    // "Gönder" once something is selected: the confirmation and the send.
    // Given the warning text and the grand-total text.
    std::function<void(const QString& uyari, const QString& toplam)> siparisGonder;
};

class SepetTab final : public QWidget {
    Q_OBJECT
public:
    // `cart` and `site` must outlive the tab. While the cart reloads every
    // control that reads or writes it is disabled (the whole tab).
    SepetTab(Cart& cart, TabSite& site, SepetSekmesiBaglami baglam, QWidget* parent = nullptr);
    ~SepetTab() override;

    // ssepetShow: nothing while the tab is not visible; else empties the
    // warning, starts the overdue-warning task and the cart load; the
    // completion sets the caption "N=Sepet" and the totals.
    void ssepetShow();
    bool Loading() const { return load_->Running(); }

    // Toggles the selection when the focused column is "Seç", else runs the
    // change flow of the focused line (also the grid's double-click).
    void Deitir1Click();
    void SatrSil1Click();    // "Satır Sil"
    void HepsiniSil1Click(); // "Hepsini Sil": clears only on "Evet"
    void Button4Click();     // "Hepsini Seç"
    void Button5Click();     // "Seçimleri Kaldır"
    void Button1Click();     // "Gönder"
    void Button2Click();     // "Excel Kaydet"
    void SepetToplamHesapla();

    DataGrid* grid() const { return grid_; }
    QMenu* PopupMenu1() const { return popup_; }

private:
    void BuildGrid();
    QWidget* BuildBottom();
    void CxGrid2Resize();
    void CariBakiyeUyariBak();
    void HepsiniIsaretle(int secim);
    QString SatirAciklamasi() const;

    Cart& cart_;
    TabSite& site_;
    SepetSekmesiBaglami baglam_;
    DataSource source_;
    DataGrid* grid_ = nullptr;
    QMenu* popup_ = nullptr;
    QLabel* lbluyarbakiye_ = nullptr;
    QLabel* aratoplaml_ = nullptr;
    QLabel* indiriml_ = nullptr;
    QLabel* nettutarl_ = nullptr;
    QLabel* vergil_ = nullptr;
    QLabel* geneltoplaml_ = nullptr;
    std::unique_ptr<TabLoad> load_;
};

} // namespace nervalo
