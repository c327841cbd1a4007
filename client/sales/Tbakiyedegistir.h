#pragma once
// The quantity dialog "Bakiye Değiştir": the item and its quantities for
// reading, and the new open quantity `adet`, a whole number from 1 to 1000
// that starts at 1 and has the focus. Enter in `adet` closes with OK (when
// the value is above 0) instead of reaching the buttons; "Değiştir" is OK,
// "Vazgeç" cancels.
#include <QDialog>

class QLabel;
class QSpinBox;

namespace nervalo {

struct BakiyeSatiri {
    QString barkod;
    QString aciklama;
    QString finishKod;
    QString marka;
    QString model;
    double alinan = 0;       // MIKTAR
    double teslimEdilen = 0; // TESLIMEDILEN
    double eskiBakiye = 0;   // KALAN
    QString elimizde;        // ELDEKI as text
};

class Tbakiyedegistir final : public QDialog {
    Q_OBJECT
public:
    // `eldekiGizli` hides the value of "Elimizde:" (its caption stays).
    Tbakiyedegistir(const BakiyeSatiri& satir, bool eldekiGizli, QWidget* parent = nullptr);

    int Adet() const;

    QSpinBox* adet;
    QLabel* eldeki;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The shortest general text of a number ("12", "2,5"), with the locale's
// decimal separator.
QString GenelSayi(double value);

} // namespace nervalo
