#pragma once
// The parts the windows that show documents and order lines share: named,
// read-only labels and notes; the order's information and note boxes; the
// box of five amounts; and the window's frame (grid above, panel below).
// Object names are given by the caller: each window keeps its own.
#include <QString>
#include <array>
#include <functional>

class QDialog;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QWidget;

namespace nervalo {

QLabel* Etiket(const char* name, QWidget* parent);
QPlainTextEdit* Not(const char* name, QWidget* parent);

// "Sipariş Bilgileri" (status, delivery kind, cargo kind, cargo, giver; the
// status label named `durumAdi`, the others "_teslimcinsi", "_kargocinsi",
// "_kargo", "_veren"), "Mesajınız:" ("_sizin") and "Siparişi Alanın Notu:"
// ("_bizim"), all children of `panel`.
struct OrderInfoBoxes {
    QGroupBox* bilgi;
    QGroupBox* sizinKutusu;
    QGroupBox* bizimKutusu;
    QLabel* durum;
    QLabel* teslimcinsi;
    QLabel* kargocinsi;
    QLabel* kargo;
    QLabel* veren;
    QPlainTextEdit* sizin;
    QPlainTextEdit* bizim;
};
OrderInfoBoxes MakeOrderInfoBoxes(QWidget* panel, const char* durumAdi);

// "Tutar": the rows "Toplam:", "İndirim Toplam:", "Ara Toplam:", "Vergi:" and
// "Genel Toplam:", their values right-aligned and the last in bold; the
// value labels named `names` in that order.
struct AmountBox {
    QGroupBox* kutu;
    std::array<QLabel*, 5> tutarlar;
};
AmountBox MakeAmountBox(QWidget* panel, const std::array<const char*, 5>& names);

// Sets the window's font (Tahoma 11 px) before the parts are built, so they
// are made in it, then lays out the grid `grid()` makes filling the window
// above the panel `bottom()` makes, without margins.
void LayOutDetailWindow(QDialog& window, const std::function<QWidget*()>& grid,
                        const std::function<QWidget*()>& bottom);

} // namespace nervalo
