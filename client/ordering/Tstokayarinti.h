#pragma once
// The stock detail window "Sepete Ekle": the item's codes and picture, the
// quantity, the price, the discounts, the VAT-inclusive unit price and the
// line total, recomputed as the user types. It only proposes values: the
// calling flow sends them and the server decides.
#include "SepetHesap.h"
#include <QDialog>
#include <QLineEdit>

class QGroupBox;
class QLabel;
class QSpinBox;

namespace nervalo {

class TAsyncResim;

// A number edit showing "#,###,##0.00" with the local separators. While the
// user types, the whole part is grouped as it grows (at most two decimals,
// stray characters dropped, the caret kept after the same character); when
// editing ends the text gets its two decimals.
class SayiEdit final : public QLineEdit {
    Q_OBJECT
public:
    explicit SayiEdit(QWidget* parent = nullptr);
    double Value() const; // 0 for text that is no number
    void SetValue(double value);

    // `typed` grouped as above; `caret` (a position in `typed`) is moved to
    // the matching position in the result.
    static QString Grupla(const QString& typed, int& caret);

private:
    void BicimleYazarken(const QString& typed);
};

class Tstokayarinti final : public QDialog {
    Q_OBJECT
public:
    // `stokno` 0 when the flow has no stock number (the web picture then asks for 0).
    explicit Tstokayarinti(int stokno = 0, QWidget* parent = nullptr);

    int stokno = 0;
    double kdvoran = 0; // VAT rate in percent, set by the flow before showing

    QLabel* barkod;
    QLabel* adi;
    QLabel* finishkod;
    QLabel* marka;
    QLabel* model;
    QLabel* Image1;           // the picture the application server sends
    TAsyncResim* AsyncResim1; // over it, the web server's picture
    QLabel* Label2;           // "Fiyat:"
    QLabel* indirimoran;      // "İndirim:"
    QSpinBox* adet;
    SayiEdit* birimfiyat;
    SayiEdit* indtutar;
    SayiEdit* kdvdahiltutar;
    SayiEdit* geneltutar;
    SayiEdit* edindirim[4];
    QGroupBox* GridPanel2; // the discount panel, hidden unless a flow shows it

    // Makes the price and the discounts writable (user types 1 and 2).
    void FiyatDegistirilebilir();
    // The quantity as typed, clamped to 1–10000.
    int Adet() const;
    IndirimOranlari Oranlar() const;

    // Shows the discount row only when the rates sum above 1, recomputes, and
    // starts the download of the item's web picture.
    void FormShow();
    void Hesapla();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace nervalo
