#pragma once
// The price dialog "Fiyat Değiştir": the new unit price `_fiyat` and the new
// discount rate `_iskonto` (0–100), both shown as "1.234,50 TL" also while
// being edited, and the resulting net price and net price with 20 % VAT,
// recomputed whenever a key is released in either box. "Değiştir" is OK,
// "Vazgeç" cancels.
#include <QDialog>
#include <QDoubleSpinBox>

class QLabel;

namespace nervalo {

// The price less `oran` percent; a rate of 0 or below leaves the price as it is.
double NetFiyat(double fiyat, double oran);

// A money box: two decimals, group separators and " TL" in the locale's
// format; a text that cannot be read gives 0 (see Okunan).
class ParaKutusu final : public QDoubleSpinBox {
public:
    explicit ParaKutusu(QWidget* parent = nullptr);
    // The value the text shows now, 0 when it cannot be read.
    double Okunan() const;
    QLineEdit* Edit() const { return lineEdit(); }
    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& input, int& pos) const override;

private:
    bool oku(const QString& text, double* value) const;
};

class Tfiyatdegistir final : public QDialog {
    Q_OBJECT
public:
    Tfiyatdegistir(double fiyat, double iskonto, QWidget* parent = nullptr);

    double Fiyat() const { return _fiyat->value(); }
    double Iskonto() const { return _iskonto->value(); }
    // Writes LBLNET and LABELKDV from what the boxes show now.
    void NetFiyatHesapla();

    ParaKutusu* _fiyat;
    ParaKutusu* _iskonto;
    QLabel* LBLNET;
    QLabel* LABELKDV;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace nervalo
