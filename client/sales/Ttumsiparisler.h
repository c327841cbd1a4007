#pragma once
// The all-orders window "Sipariş Hareketleri": every order line of the
// current account, delivered or not, for all items (stokno 0) or for one
// stock item, in the order-line grid (columns always sharing the grid's
// width), with "Excel Kaydet" and "Kapat".
//
// The window owns a clone of the connection it is given; `bilgi` is the
// opener's and must outlive the window. The lines load on a pool thread
// over a clone of that clone; a failed load ends in the default error box.
#include "common/BusyIndicator.h"
#include "kit/ClientDataSet.h"
#include "kit/DataSource.h"
#include "records/baglanti.h"
#include "remote/RemoteConnection.h"
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

class QPushButton;

namespace nervalo {

class DataGrid;
class TabLoad;

class Ttumsiparisler final : public QDialog {
    Q_OBJECT
public:
    Ttumsiparisler(const RemoteConnection& bagc, const TSonucBilgisi& bilgi, qint32 stokno,
                   QWidget* parent = nullptr);
    ~Ttumsiparisler() override;

    // "Eldeki" for user types 1 and 2, no DURUM for 3 (the type of `bilgi`).
    void KolonlariAyarla();
    // Loads the lines in the background; `sonra` (optional) runs after a
    // load that succeeded.
    void Getir(std::function<void()> sonra = {});
    bool Yukleniyor() const;
    // Left 50, top 50, width the screen width − 100, height the screen height − 150.
    void Goster();
    // Each visible column's share of the grid's width, in proportion to its width.
    void KolonlariYay();

    qint32 stokno() const { return stokno_; }
    ClientDataSet& bakiyesepet() { return *bakiyesepet_; }
    // The screen size; the real one when empty (tests set it).
    std::function<QSize()> ekranBoyu;

    DataGrid* cxGrid1;
    QPushButton* excel;
    QPushButton* kapat;

private:
    void ExcelKaydetClick();

    std::unique_ptr<RemoteConnection> bagim_;
    const TSonucBilgisi& bilgi_;
    const qint32 stokno_;
    std::shared_ptr<ClientDataSet> bakiyesepet_ = std::make_shared<ClientDataSet>();
    DataSource kaynak_{bakiyesepet_.get()};
    std::unique_ptr<TabLoad> load_;
    bool yayiliyor_ = false;
};

// Opens the all-orders window modally for stock item `stokno` (0: every
// item) of sbilgi's account, with the user type's columns.
void TumSiparislerGoster(const RemoteConnection& bagc, const TSonucBilgisi& sbilgi, qint32 stokno,
                         QWidget* parent = nullptr);

} // namespace nervalo
