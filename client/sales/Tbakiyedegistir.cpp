/*
 * Builds the quantity dialog from two blocks of read-only caption and value rows plus a spin box,
 * and takes over Enter in that spin box. Blok lays out the rows, and Deger makes the selectable
 * value labels. The constructor installs the dialog as the event filter of adet, so eventFilter
 * sees its key presses first. The caller reads Adet after the dialog was accepted.
 */
#include "Tbakiyedegistir.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace nervalo {

namespace {
constexpr int kEnAz = 1;
constexpr int kEnCok = 1000;

// Each pair becomes one grid row: caption in column 0 and widget in column 1, which takes all
// spare width; addWidget reparents the widget into box.
QGroupBox* Blok(QWidget* parent, std::initializer_list<std::pair<const char*, QWidget*>> satirlar) {
    auto* box = new QGroupBox(parent);
    auto* grid = new QGridLayout(box);
    int r = 0;
    for (const auto& [caption, value] : satirlar) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), box), r, 0);
        grid->addWidget(value, r++, 1);
    }
    grid->setColumnStretch(1, 1);
    return box;
}

// Selectable by mouse so a value can be copied, but never edited.
QLabel* Deger(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}
} // namespace

// 'g' with 15 significant digits drops trailing zeros and hides the last-digit error of doubles,
// so 0.1 + 0.2 shows as 0.3.
QString GenelSayi(double value) {
    return QLocale().toString(value, 'g', 15);
}

Tbakiyedegistir::Tbakiyedegistir(const BakiyeSatiri& satir, bool eldekiGizli, QWidget* parent)
    : QDialog(parent, Qt::Tool) {
    setObjectName(QStringLiteral("bakiyedegistir"));
    setWindowTitle(QStringLiteral("Bakiye Değiştir"));
    adet = new QSpinBox(this);
    adet->setObjectName(QStringLiteral("adet"));
    adet->setRange(kEnAz, kEnCok);
    adet->setValue(kEnAz);
    // With the dialog as filter, eventFilter sees adet's key presses before the spin box handles
    // them.
    adet->installEventFilter(this);
    eldeki = Deger(satir.elimizde, this);
    eldeki->setObjectName(QStringLiteral("eldeki"));
    // Only the value label is hidden; Blok makes the "Elimizde:" caption as a separate label, so
    // it stays.
    eldeki->setVisible(!eldekiGizli);

    auto* column = new QVBoxLayout(this);
    column->addWidget(Blok(this, {{"Barkod:", Deger(satir.barkod, this)},
                                  {"Açıklama:", Deger(satir.aciklama, this)},
                                  {"Finish Kod:", Deger(satir.finishKod, this)},
                                  {"Marka:", Deger(satir.marka, this)},
                                  {"Model:", Deger(satir.model, this)}}));
    column->addWidget(Blok(this, {{"Alınan sipariş:", Deger(GenelSayi(satir.alinan), this)},
                                  {"Teslim Edilen:", Deger(GenelSayi(satir.teslimEdilen), this)},
                                  {"Elimizde:", eldeki},
                                  {"Eski bakiye:", Deger(GenelSayi(satir.eskiBakiye), this)},
                                  {"Yeni bakiye:", adet}}));
    auto* buttons = new QHBoxLayout;
    auto* degistir = new QPushButton(QStringLiteral("Değiştir"), this);
    degistir->setObjectName(QStringLiteral("Degistir"));
    auto* vazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    vazgec->setObjectName(QStringLiteral("Vazgec"));
    buttons->addStretch(1);
    buttons->addWidget(degistir);
    buttons->addWidget(vazgec);
    column->addLayout(buttons);
    connect(degistir, &QPushButton::clicked, this, &QDialog::accept);
    connect(vazgec, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(360);
    adet->setFocus();
}

int Tbakiyedegistir::Adet() const {
    return adet->value();
}

// Return or Enter in adet is always consumed, even when the dialog is not accepted, so the key
// reaches neither the spin box nor a default button. All other events go to QDialog.
bool Tbakiyedegistir::eventFilter(QObject* watched, QEvent* event) {
    if (watched == adet && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The typed text may not be taken over yet.
            adet->interpretText();
            if (adet->value() > 0)
                accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace nervalo
