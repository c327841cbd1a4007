#pragma once
// The customer selection of staff users ("Cari Seçimi"), also a small
// order-status board. Staff act for one customer at a time: the window finds
// customers (CariAra) or lists those with a cart or with orders in a handling
// stage (CariSepetVer 1..7), shows the focused one under "Cari Bilgileri",
// and "Seç" (or a double click) makes it the current account of `bilgim`.
// The grid's popup menu fetches the customer reports (RaporGetir, PDFs saved
// in the documents folder and opened through the shell) and opens the
// customer's backorders.
//
// The opener creates the window, calls SepetSayisiYaz then TusSonuclari,
// shows it modally (ExecDialog) and destroys it. Accepted: a customer was
// chosen. Rejected: the close box (or Esc); `bilgim` is unchanged.
// "Vazgeç" ends the process (EndProcess) in every use.
//
// Every remote call runs on the main thread on `bag`: opened once (no
// retries), a proxy, a fresh copy of `bilgim` where the method takes a login
// record, closed again. A failed search, list or count shows the default
// error box and leaves the grid and the captions as they were; a failed
// report says nothing and leaves no file.
//
// `bag` and `bilgim` are the caller's and must outlive the window.
#include "kit/ClientDataSet.h"
#include "kit/DataSource.h"
#include "records/baglanti.h"
#include "remote/RemoteConnection.h"
#include <QDate>
#include <QDialog>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace nervalo {

class DataGrid;

// The search text CariAra is given: every "ı" turned into "i", then trimmed.
QString AramaMetniDuzelt(const QString& text);

// The report file of `raporno` for account `carino`: `klasor` + "/rapor" +
// (raporno + carino) + ".pdf" (the sum, as the reports have always been named).
QString RaporDosyasi(const QString& klasor, int raporno, int carino);

class Tseccari final : public QDialog {
    Q_OBJECT
public:
    // Opens the backorder window for `kopya`, a copy of `bilgim` whose CARINO
    // is the focused customer's; runs modally and returns when it is closed.
    using BakiyelerAc = std::function<void(const TSonucBilgisi& kopya)>;

    Tseccari(RemoteConnection& bag, TSonucBilgisi& bilgim, BakiyelerAc bakiyelerAc = {},
             QWidget* parent = nullptr);
    ~Tseccari() override;

    // The customers with a cart (SepetSayisi) into `sepettus`; an empty
    // caption when the count is below 1.
    void SepetSayisiYaz();
    // The six stage counts (TusSonuclariVer) into their buttons, 0 included.
    void TusSonuclari();

    // Search: the box's text through AramaMetniDuzelt into CariAra.
    void CariListele();
    // List kind `n` (1: customers with a cart, 2..7: orders in that stage).
    void CariSepetListele(int n);
    // Takes the focused customer: nothing without a row or when its CARINO
    // is not above 0; else writes CARINO, carikod and CariAdi into `bilgim`
    // and accepts.
    void CariSec();
    // Fetches report `raporno` for `carino` into RaporDosyasi (an old file of
    // that name is deleted first) and opens it when it arrived whole.
    void RaporGoster(int raporno, int carino, const QString& saticiAdi, const QDate& tarih1,
                     const QDate& tarih2);

    // The popup menu's entries.
    void CariOzetiGoster();
    void BakiyeleriGoster();
    void AlisSatisTablosu();
    void TopluAlacakVadeleri();

    RemoteConnection& bag;
    TSonucBilgisi& bilgim;

    ClientDataSet& CARILER() { return cariler_; }
    DataGrid* cxGrid1;
    QLineEdit* NEdit1;
    QGroupBox* cariBilgileri;
    QMenu* popup;
    QPushButton* sBitBtn2;
    QPushButton* sepettus;
    QPushButton* alinditus;
    QPushButton* onaylanditus;
    QPushButton* goruldutus;
    QPushButton* parcalihazirlandi;
    QPushButton* hazirlanditus;
    QPushButton* sevktus;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* BuildButtons();
    void BuildGrid();
    QGroupBox* BuildInfo();
    QWidget* BuildBottom();
    void BuildMenu();
    // Loads a table answer into CARILER, best fit, first row focused.
    template <class Call> bool Listele(Call call);
    void AramaKutusunaDon();
    void CariBilgiYaz();
    // The focused row's dataset row, -1 when none.
    int OdakSatiri() const;
    // The focused customer's number, 0 when no row is focused or it cannot be read.
    int OdaktakiCariNo();
    QString Hucre(const char* field) const;

    BakiyelerAc bakiyelerAc_;
    ClientDataSet cariler_;
    DataSource DataSource1{&cariler_};
    QList<QLabel*> bilgiler_; // the values of "Cari Bilgileri" but the balance
    QLabel* bakiye_ = nullptr;
};

// The whole opening: the window on `bag` and `bilgim`, its counts written,
// shown modally (ExecDialog) and destroyed. Answers its result.
int CariSecimiAc(RemoteConnection& bag, TSonucBilgisi& bilgim, Tseccari::BakiyelerAc bakiyelerAc,
                 QWidget* parent);

} // namespace nervalo
