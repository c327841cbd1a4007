#pragma once
// The sales-report window "Raporlar": for the dates of the two pickers, the
// orders received grouped by salesperson ("Alınan Siparişler": group
// footers with the sum of TUTAR and the count under TARIH, every group
// collapsed after a load) and the items sold ("Satılan Stoklar": sums of
// the four amounts). "Göster" runs the report of the active tab only; each
// tab keeps its last result until the window closes.
//
// The window owns a clone of the connection it is given; `sbilgi` is the
// opener's and must outlive the window. A report runs on a pool thread over
// a clone of its own, checked with the connection check (no failure box of
// its own); when no connection can be made the grid keeps its rows. A failed
// call ends in the default error box.
#include "kit/ClientDataSet.h"
#include "kit/DataSource.h"
#include "records/baglanti.h"
#include "remote/RemoteConnection.h"
#include "remote/TableReader.h"
#include <QDialog>
#include <functional>
#include <memory>

class QDateEdit;
class QPushButton;
class QTabWidget;

namespace nervalo {

class DataGrid;
class TabLoad;
class TServerMethods1Client;

class Traporform final : public QDialog {
    Q_OBJECT
public:
    Traporform(const RemoteConnection& bagc, const TSonucBilgisi& sbilgi, QWidget* parent = nullptr);
    ~Traporform() override;

    // "Göster": the active tab's report; `sonra` (optional) runs after it.
    void Goster(std::function<void()> sonra = {});
    void AlinanSiparislerGetir(std::function<void()> sonra = {});
    void SatilanStoklarGetir(std::function<void()> sonra = {});
    bool Yukleniyor() const;

    ClientDataSet& siparis() { return *siparis_; }
    ClientDataSet& stok() { return *stok_; }

    QDateEdit* tarih1;
    QDateEdit* tarih2;
    QPushButton* goster;
    QTabWidget* sayfalar;
    DataGrid* siparisGrid;
    DataGrid* stokGrid;

private:
    using Cagri =
        std::function<TableReader*(TServerMethods1Client&, std::unique_ptr<TSonucBilgisi>, double, double)>;
    void Getir(TabLoad& load, DataGrid& grid, const std::shared_ptr<ClientDataSet>& ds, Cagri cagri,
               bool ilkSatir, std::function<void()> sonra);

    std::unique_ptr<RemoteConnection> bag_;
    const TSonucBilgisi& sbilgi_;
    std::shared_ptr<ClientDataSet> siparis_ = std::make_shared<ClientDataSet>();
    std::shared_ptr<ClientDataSet> stok_ = std::make_shared<ClientDataSet>();
    DataSource siparisKaynak_{siparis_.get()};
    DataSource stokKaynak_{stok_.get()};
    std::unique_ptr<TabLoad> siparisLoad_;
    std::unique_ptr<TabLoad> stokLoad_;
};

// "Raporlar" of the general menu: the window, modal, maximised.
void RaporlariGoster(const RemoteConnection& bagc, const TSonucBilgisi& sbilgi, QWidget* parent = nullptr);

} // namespace nervalo
