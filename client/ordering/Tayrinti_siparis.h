#pragma once
// The order detail window "Sipariş Ayrıntısı": the lines of one sent order,
// its five totals (VAT always 20 % of the net amount), its status, delivery
// and carrier, and the messages about it. It is filled by its caller before
// it is shown and fetches nothing itself.
#include "kit/ClientDataSet.h"
#include "kit/DataSource.h"
#include "records/baglanti.h"
#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;

namespace nervalo {

class DataGrid;

class Tayrinti_siparis final : public QDialog {
    Q_OBJECT
public:
    explicit Tayrinti_siparis(QWidget* parent = nullptr);
    ~Tayrinti_siparis() override;

    ClientDataSet& sepet() { return sepet_; }      // the order's lines
    TSiparisDipAyrinti& asagi() { return asagi_; } // the order's footer

    // Writes the five totals of `sepet` (a closed dataset gives zeros), then
    // DipBilgiYaz: the footer texts, the representative's note when it is
    // not blank, and the window size from the screen size.
    void SepetHesapla();

    // The screen size the window is fitted to; the real screen when empty.
    std::function<QSize()> ekranBoyu;

    DataGrid* cxGrid2;
    QLabel* _sipdurun;
    QLabel* _teslimcinsi;
    QLabel* _kargocinsi;
    QLabel* _kargo;
    QLabel* _veren;
    QPlainTextEdit* _sizin;
    QPlainTextEdit* _bizim;
    QLabel* aratoplaml;
    QLabel* indiriml;
    QLabel* nettutarl;
    QLabel* vergil;
    QLabel* geneltoplaml;

private:
    void BuildGrid();
    QWidget* BuildBottom();
    void DipBilgiYaz();
    void Button2Click();

    ClientDataSet sepet_;
    DataSource DataSource1{&sepet_};
    TSiparisDipAyrinti asagi_;
};

} // namespace nervalo
