#pragma once
// The tab "Cari Ekstre": the account statement of the current account, one
// row per movement in the server's order, with the running balance and its
// debit/credit mark the client adds. A double-click or "Hareket İncele"
// opens the invoice or the collection behind the row.
#include "common/BusyIndicator.h"
#include "common/TabLoad.h"
#include "kit/ClientDataSet.h"
#include "kit/DataSource.h"
#include "records/baglanti.h"
#include "remote/RemoteConnection.h"
#include <QPointer>
#include <QWidget>
#include <memory>

class QMenu;

namespace nervalo {

class DataGrid;

struct CariEkstreBaglami {
    QPointer<BusyIndicator> gifekstre; // may be null
};

class CariEkstreTab final : public QWidget {
    Q_OBJECT
public:
    // `bagc` and `sbilgi` must outlive the tab; each load works on a clone
    // of `bagc`, the document windows on `bagc` itself.
    CariEkstreTab(RemoteConnection& bagc, const TSonucBilgisi& sbilgi, CariEkstreBaglami baglam,
                  QWidget* parent = nullptr);
    ~CariEkstreTab() override;

    // sccariekstreShow: nothing while the tab is not visible; else reloads
    // EKSTRE on a background task (a load still running is not doubled).
    // Afterwards, on the main thread: the balances of whatever EKSTRE holds,
    // the amount formats, the grid back, and the connection-failed box once
    // when the load failed (the previous rows then stay; before any load
    // succeeded the statement is empty). The tab caption is not changed.
    void sccariekstreShow();
    bool Loading() const { return load_->Running(); }

    // "Hareket İncele": nothing without a focused row; else the row's TURADI
    // picks the window (HareketTuruBul) and its IDNO the document.
    void H1Click();

    ClientDataSet& EKSTRE() { return *ekstre_; }
    DataGrid* grid() const { return cxGrid5_; }
    QMenu* popekstre() const { return popup_; }

private:
    void BuildGrid();
    // The completion's part before the grid is attached again.
    void Tamamla();

    RemoteConnection& bagc_;
    const TSonucBilgisi& sbilgi_;
    CariEkstreBaglami baglam_;
    // Shared with a load still running when the tab goes.
    std::shared_ptr<ClientDataSet> ekstre_ = std::make_shared<ClientDataSet>();
    DataSource DataSource_EKSTRE{ekstre_.get()};
    DataGrid* cxGrid5_ = nullptr;
    QMenu* popup_ = nullptr;
    std::unique_ptr<TabLoad> load_;
};

} // namespace nervalo
