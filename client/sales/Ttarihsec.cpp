/*
 * Builds the date dialog. Both pickers come from one helper with the same format, popup and
 * locale, and sit in a grid above "Seç", which accepts. TekTarih hides the second row, the two
 * getters read the pickers' dates, and GunSayisi turns a date into a server day count.
 */
#include "Ttarihsec.h"
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace nervalo {

namespace {
// Each picker starts at `simdi`, shows days only, and opens a calendar when dropped down.
QDateTimeEdit* Secici(const char* name, const QDateTime& simdi, QWidget* parent) {
    auto* p = new QDateTimeEdit(simdi, parent);
    p->setObjectName(QLatin1String(name));
    p->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    p->setCalendarPopup(true);
    // Month and day names in the program's language whatever the system's.
    p->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    p->setMinimumWidth(140);
    return p;
}
} // namespace

Ttarihsec::Ttarihsec(QWidget* parent, const QDateTime& simdi)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("tarihsec"));
    setWindowTitle(QStringLiteral("Tarih Seç"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(13);
    f.setBold(true);
    setFont(f);
    auto* grid = new QGridLayout(this);
    DateTimePicker1 = Secici("DateTimePicker1", simdi, this);
    DateTimePicker2 = Secici("DateTimePicker2", simdi, this);
    auto* label1 = new QLabel(QStringLiteral("Tarih 1:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Tarih 1:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    grid->addWidget(label1, 0, 0);
    grid->addWidget(DateTimePicker1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(DateTimePicker2, 1, 1);
    auto* sec = new QPushButton(QStringLiteral("Seç"), this);
    sec->setObjectName(QStringLiteral("Button1"));
    grid->addWidget(sec, 2, 0, 1, 2, Qt::AlignRight);
    connect(sec, &QPushButton::clicked, this, &QDialog::accept);
    // A fixed-size layout sizes the window to its contents, so hiding the second row in TekTarih
    // also shrinks the window.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void Ttarihsec::TekTarih() {
    Label2->hide();
    DateTimePicker2->hide();
}

QDate Ttarihsec::Tarih1() const {
    return DateTimePicker1->date();
}

QDate Ttarihsec::Tarih2() const {
    return DateTimePicker2->date();
}

// Counts days from the base date: 1900-01-01 gives 2.0, and a day before the base gives a negative
// count.
double GunSayisi(const QDate& gun) {
    return double(QDate(1899, 12, 30).daysTo(gun));
}

} // namespace nervalo
