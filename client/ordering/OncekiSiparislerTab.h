#pragma once
// The tab "Önceki Siparişler": the orders the current account has sent,
// loaded on every show on a background task, and the order detail window
// opened from a row (double-click or "Siparişi İncele").
#include "common/BusyIndicator.h"
#include "common/TabLoad.h"
#include "kit/ClientDataSet.h"
#include "kit/DataSource.h"
#include "records/baglanti.h"
#include "remote/RemoteConnection.h"
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QMenu;

namespace nervalo {

class DataGrid;
class Tayrinti_siparis;

struct OncekiSiparislerBaglami {
    QPointer<BusyIndicator> gifoncekiler; // may be null
    // The popup items "Sipariş Bakiyeleriniz" and "Tüm Siparişler"; an item
    // whose action is empty is disabled.
    std::function<void()> siparisBakiyeleri;
    std::function<void()> tumSiparisler;
};

class OncekiSiparislerTab final : public QWidget {
    Q_OBJECT
public:
    // `bagc` and `sbilgi` are the main window's and must outlive the tab.
    OncekiSiparislerTab(RemoteConnection& bagc, const TSonucBilgisi& sbilgi, OncekiSiparislerBaglami baglam,
                        QWidget* parent = nullptr);
    ~OncekiSiparislerTab() override;

    // soncekiShow: nothing while the tab is not visible; else reloads ONCEKILER on a background task (a load
    // still running is not doubled); afterwards best fit, the two note columns at 200, and the
    // connection-failed box once when the load failed (the rows then stay as they were). The tab caption is
    // not changed.
    void soncekiShow();
    bool Loading() const { return load_->Running(); }

    // "Siparişi İncele": nothing without a focused row; else the detail
    // window of its IDNO, filled over `bagc` (report flag 1), shown modally.
    // An error of a call ends in the default error box.
    void S1Click();

    // Fills `w` with the lines and the footer of order `idno` and computes
    // its totals. A step whose connection fails is skipped.
    void SiparisDoldur(Tayrinti_siparis& w, int idno);

    ClientDataSet& ONCEKILER() { return *onceki_; }
    DataGrid* grid() const { return cxGrid3_; }
    QMenu* poponceki() const { return popup_; }

private:
    void BuildGrid();
    void SiparisSatirlariGetir(int idno, ClientDataSet& satirlar);
    void SiparisDipGetir(int idno, TSiparisDipAyrinti& dip);

    RemoteConnection& bagc_;
    const TSonucBilgisi& sbilgi_;
    OncekiSiparislerBaglami baglam_;
    // Shared with a load still running when the tab goes.
    std::shared_ptr<ClientDataSet> onceki_ = std::make_shared<ClientDataSet>();
    DataSource DataSource_ONCEKI{onceki_.get()};
    DataGrid* cxGrid3_ = nullptr;
    QMenu* popup_ = nullptr;
    std::unique_ptr<TabLoad> load_;
};

} // namespace nervalo
