#pragma once
// The invoice window "Evrak Ayrıntısı": the lines of one invoice, its header
// data (taken from the first line) and its totals exactly as the server
// sends them. It is filled by its caller before it is shown and fetches
// nothing itself.
#include "kit/ClientDataSet.h"
#include "kit/DataSource.h"
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace nervalo {

class DataGrid;

class Tayrinti_fatura final : public QDialog {
    Q_OBJECT
public:
    explicit Tayrinti_fatura(QWidget* parent = nullptr);
    ~Tayrinti_fatura() override;

    ClientDataSet& fatura() { return fatura_; } // the invoice lines
    ClientDataSet& alt() { return alt_; }       // one row of totals

    // The amount format on every Float field of `fatura`, best fit of the
    // line grid, then FaturaBilgiYaz: the five totals of `alt`
    // ("#,###,##0.00", nothing computed), the header labels from the current
    // row of `fatura` and the window sized from the screen. An empty or
    // closed dataset leaves its labels empty.
    void EnIyile();
    void KapatClick();
    // "Excel Kaydet": the save dialog, then the line grid to that file.
    void Button2Click();

    // The screen size the window is fitted to; the real screen when empty.
    std::function<QSize()> ekranBoyu;

    DataGrid* cxGrid2;
    QLabel* _tarih;
    QLabel* _evrakcinsi;
    QLabel* _saticiadi;
    QLabel* _evrakno;
    QLabel* _vadegun;
    QLabel* aratoplaml;
    QLabel* indiriml;
    QLabel* nettutarl;
    QLabel* vergil;
    QLabel* geneltoplaml;
    QPushButton* Kapat;
    QPushButton* Button2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The best-fit widths scaled to fill the line grid, once it is on screen.
    void Sigdir();
    void BuildGrid();
    QWidget* BuildBottom();
    void FaturaBilgiYaz();

    ClientDataSet fatura_;
    ClientDataSet alt_;
    DataSource DataSource1{&fatura_};
    QList<QPair<int, int>> dogalGenislik_; // column, best-fit width
};

} // namespace nervalo
