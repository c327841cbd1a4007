#pragma once
// The small date dialog of the customer reports ("Tarih Seç"): two rows, each
// a label and a date picker, and "Seç", which closes it with Accepted; any
// other way out (close box, Esc) is a cancel. Both pickers start at `simdi`.
// A caller that needs one date hides the second row (TekTarih). Callers read
// whole days only.
#include <QDateTime>
#include <QDialog>

class QDateTimeEdit;
class QLabel;

namespace nervalo {

class Ttarihsec final : public QDialog {
    Q_OBJECT
public:
    explicit Ttarihsec(QWidget* parent = nullptr, const QDateTime& simdi = QDateTime::currentDateTime());

    // Hides the second label and DateTimePicker2.
    void TekTarih();
    QDate Tarih1() const;
    QDate Tarih2() const;

    QDateTimeEdit* DateTimePicker1;
    QDateTimeEdit* DateTimePicker2;

private:
    QLabel* Label2;
};

// A day as the server's date arguments carry it: whole days since 1899-12-30.
double GunSayisi(const QDate& gun);

} // namespace nervalo
