#pragma once
// The backorder window "Bakiye Siparişler": every order line of one current
// account with an open balance (KALAN), the five money totals of the lines,
// the handling information and notes of the focused line's order, and three
// changes of the focused line: close its balance ("Bakiyeyi Sil"), change
// the open quantity ("Bakiye Değiştir", Tbakiyedegistir) and, for a manager,
// change price and discount ("Fiyat Değiştir", Tfiyatdegistir).
//
// Collaborators are passed in: `bagim` and `bilgi` belong to the opener and
// must outlive the window; `busy` (may be null) turns while a load runs.
// The lines load on a pool thread over a clone of `bagim`; the order
// information and the changes are short calls on `bagim` itself (opened
// once, without retries, closed afterwards). A failed call ends in the
// default error box and leaves the list as it was.
#include "BakiyeKolonlari.h"
#include "common/BusyIndicator.h"
#include "kit/ClientDataSet.h"
#include "kit/DataSource.h"
#include "records/baglanti.h"
#include "remote/RemoteConnection.h"
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace nervalo {

class DataGrid;
class TabLoad;

// The five totals of the lines.
struct BakiyeToplamlari {
    double toplam = 0;      // G: TUTAR, rounded after every addition
    double indirim = 0;     // D: INDIRIMTUTAR, likewise
    double araToplam = 0;   // N = Yuvarla(G − D)
    double vergi = 0;       // V = Yuvarla(N × 1.2) − N
    double genelToplam = 0; // T = Yuvarla(N + V)
};
// Over every row of `lines` (a missing column counts as 0).
BakiyeToplamlari BakiyeToplamHesapla(const Table& lines);

class Tbakiyesiparisler final : public QDialog {
    Q_OBJECT
public:
    Tbakiyesiparisler(RemoteConnection& bagim, const TSonucBilgisi& bilgi, QPointer<BusyIndicator> busy = {},
                      QWidget* parent = nullptr);
    ~Tbakiyesiparisler() override;

    // The entry point's columns for the user type of `bilgi`; shows the
    // popup item "Fiyat Değiştir" for a manager.
    void KolonlariAyarla(BakiyeGirisi giris);
    // Embedded in a tab: no frame, no "Kapat", no legend of its own.
    void Gom();

    // Loads the lines of bilgi's CARINO in the background, then computes the
    // totals and lays the columns out; `sonra` (optional) runs after a load
    // that succeeded. A load asked for while one runs is skipped.
    void BakiyeAlalim(std::function<void()> sonra = {});
    bool Yukleniyor() const;
    // Left 50, width the screen width − 100, height the screen height − 150.
    void Goster();

    // The three changes of the focused line (nothing without one).
    void BakiyeSil();
    void YeniBakiyeGonder();
    void YeniFiyatGonder();

    // Totals of the dataset and the order information, as labels.
    void ToplamHesapla();
    // Weighted column widths on a screen wider than 1152 pixels, else best fit.
    void BakiyeGridAyarla();

    // The screen size; the real one when empty (tests set it).
    std::function<QSize()> ekranBoyu;

    ClientDataSet& bakiyesepet() { return *bakiyesepet_; }
    const TSiparisDipAyrinti& asagi() const { return asagi_; }

    DataGrid* cxGrid1;
    QMenu* popbakiye;
    QAction* bakiyeSil;
    QAction* bakiyeDegistir;
    QAction* fiyatDegistir;
    QPushButton* kapat;
    QPushButton* excel;
    QLabel* _sipdurum;
    QLabel* _teslimcinsi;
    QLabel* _kargocinsi;
    QLabel* _kargo;
    QLabel* _veren;
    QPlainTextEdit* _sizin;
    QPlainTextEdit* _bizim;
    QLabel* toplaml;
    QLabel* indiriml;
    QLabel* aratoplaml;
    QLabel* vergil;
    QLabel* geneltoplaml;

private:
    QWidget* BuildLegend();
    QWidget* BuildBottom();
    void DipAyrintiAl();
    void SiparisBilgisiYaz();
    void ExcelKaydetClick();
    QSize Ekran() const;
    // Runs `call` on `bagim` opened once; false (after the default error
    // box) when it failed.
    bool Cagir(const std::function<void()>& call);

    RemoteConnection& bagim_;
    const TSonucBilgisi& bilgi_;
    // Shared with a load still running when the window goes.
    std::shared_ptr<ClientDataSet> bakiyesepet_ = std::make_shared<ClientDataSet>();
    DataSource kaynak_{bakiyesepet_.get()};
    TSiparisDipAyrinti asagi_;
    QWidget* lejant_; // the DURUM legend
    std::unique_ptr<TabLoad> load_;
};

// Opens the backorder window for the customer selection: modal, maximised,
// on its own copy of `bilgi` (the caller's login record with CARINO set to
// the chosen customer), with the columns of that entry point. Returns when
// the window is closed.
void BakiyeleriniGoster(RemoteConnection& bagim, const TSonucBilgisi& bilgi, QWidget* parent = nullptr);

// "Sipariş Bakiyeleriniz" of the previous orders: modal, sized by Goster.
void SiparisBakiyeleriGoster(RemoteConnection& bagim, const TSonucBilgisi& bilgi, QWidget* parent = nullptr);

} // namespace nervalo
