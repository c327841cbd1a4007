/*
 * Edits a unit price and a discount rate in two money boxes and shows the net price, and the net
 * price times 1.2, under them. ParaKutusu writes values with two decimals and a trailing " TL" and
 * reads that same text back, so editing keeps working with the suffix in the box. The dialog
 * filters key releases on both boxes and their line edits, and recomputes the labels from the text
 * typed so far rather than from the committed spin-box values.
 */
#include "Tfiyatdegistir.h"
#include "kit/ClientDataSet.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace nervalo {

namespace {
const QString kTL = QStringLiteral(" TL");
const QString kGenelToplam = QStringLiteral("#,###,##00.00");
constexpr double kEnCokFiyat = 999999999.99;
} // namespace

// Example: a price of 200 with a rate of 15 gives 200 - 15 * 200 / 100 = 170.
double NetFiyat(double fiyat, double oran) {
    return oran > 0 ? fiyat - oran * fiyat / 100 : fiyat;
}

ParaKutusu::ParaKutusu(QWidget* parent) : QDoubleSpinBox(parent) {
    setDecimals(2);
    setGroupSeparatorShown(true);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignRight);
    // This range refuses negative amounts; the discount box lowers the maximum to 100 afterwards.
    setRange(0, kEnCokFiyat);
}

QString ParaKutusu::textFromValue(double value) const {
    return FormatFloat(QStringLiteral("#,##0.00"), value, locale()) + kTL;
}

// valueFromText, Okunan and validate all parse through this: it drops a trailing "TL" and the
// group separators, then reads the rest with the box's locale. In a locale with '.' groups and ','
// decimals, "1.234,50 TL" becomes "1234,50" and reads as 1234.5. An empty text is a valid 0.
bool ParaKutusu::oku(const QString& text, double* value) const {
    QString t = text.trimmed();
    if (t.endsWith(kTL.trimmed()))
        t.chop(kTL.trimmed().size());
    t = t.trimmed();
    t.remove(locale().groupSeparator());
    if (t.isEmpty()) {
        *value = 0;
        return true;
    }
    bool ok = false;
    *value = locale().toDouble(t, &ok);
    return ok;
}

double ParaKutusu::valueFromText(const QString& text) const {
    double v = 0;
    return oku(text, &v) ? v : 0.0;
}

// Reads the line edit directly, so it sees text that the spin box has not yet committed to
// value().
double ParaKutusu::Okunan() const {
    double v = 0;
    return oku(lineEdit()->text(), &v) ? v : 0.0;
}

// Unreadable or out-of-range text is Intermediate, never Invalid, so the user can keep typing
// through it; with the discount box's maximum of 100, "150" stays Intermediate.
QValidator::State ParaKutusu::validate(QString& input, int&) const {
    double v = 0;
    if (!oku(input, &v))
        return QValidator::Intermediate;
    return v >= minimum() && v <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

Tfiyatdegistir::Tfiyatdegistir(double fiyat, double iskonto, QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName(QStringLiteral("fiyatdegistir"));
    setWindowTitle(QStringLiteral("Fiyat Değiştir"));
    _fiyat = new ParaKutusu(this);
    _fiyat->setObjectName(QStringLiteral("_fiyat"));
    _fiyat->setValue(fiyat);
    _iskonto = new ParaKutusu(this);
    _iskonto->setObjectName(QStringLiteral("_iskonto"));
    // The maximum is set before the value, so a discount above 100 is clamped to 100 when it is
    // set.
    _iskonto->setMaximum(100);
    _iskonto->setValue(iskonto);
    // Keys reach the box's line edit when it has the focus, the box itself otherwise.
    for (ParaKutusu* box : {_fiyat, _iskonto}) {
        box->installEventFilter(this);
        box->Edit()->installEventFilter(this);
    }
    LBLNET = new QLabel(QStringLiteral("Net Fiyat:"), this);
    LBLNET->setObjectName(QStringLiteral("LBLNET"));
    LABELKDV = new QLabel(QStringLiteral("Net Fiyat:"), this);
    LABELKDV->setObjectName(QStringLiteral("LABELKDV"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Fiyat:"), this), 0, 0);
    grid->addWidget(_fiyat, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("İndirim Oranı %:"), this), 1, 0);
    grid->addWidget(_iskonto, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Net Fiyat:"), this), 2, 0);
    grid->addWidget(LBLNET, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("KDV Dahil Fiyat:"), this), 3, 0);
    grid->addWidget(LABELKDV, 3, 1);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    auto* degistir = new QPushButton(QStringLiteral("Değiştir"), this);
    degistir->setObjectName(QStringLiteral("Degistir"));
    auto* vazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    vazgec->setObjectName(QStringLiteral("Vazgec"));
    buttons->addStretch(1);
    buttons->addWidget(degistir);
    buttons->addWidget(vazgec);
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addLayout(buttons);
    connect(degistir, &QPushButton::clicked, this, &QDialog::accept);
    connect(vazgec, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(320);
    _fiyat->setFocus();
}

// Example: a price of 200 and a rate of 15 put 170 on LBLNET and 170 * 1.2 = 204 on LABELKDV.
void Tfiyatdegistir::NetFiyatHesapla() {
    const double net = NetFiyat(_fiyat->Okunan(), _iskonto->Okunan());
    LBLNET->setText(FormatFloat(kGenelToplam, net, locale()));
    LABELKDV->setText(FormatFloat(kGenelToplam, net * 1.2, locale()));
}

bool Tfiyatdegistir::eventFilter(QObject* watched, QEvent* event) {
    const bool kutu =
        watched == _fiyat || watched == _iskonto || watched == _fiyat->Edit() || watched == _iskonto->Edit();
    if (kutu && event->type() == QEvent::KeyRelease)
        NetFiyatHesapla();
    // The event is passed on and not consumed, so typing still reaches the box.
    return QDialog::eventFilter(watched, event);
}

} // namespace nervalo
