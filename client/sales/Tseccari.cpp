#include "Tseccari.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace nervalo {

Tseccari::Tseccari(RemoteConnection& bag_, TSonucBilgisi& bilgim_, QWidget* parent)
    : QDialog(parent), bag(bag_), bilgim(bilgim_) {
    setObjectName(QStringLiteral("seccari"));
    setWindowTitle(QStringLiteral("Cari Seçimi"));
    auto* column = new QVBoxLayout(this);
    auto* text =
        new QLabel(QStringLiteral("Çalışılacak cari: %1 %2").arg(bilgim.carikod(), bilgim.CariAdi()), this);
    text->setWordWrap(true);
    column->addWidget(text);
    auto* row = new QHBoxLayout;
    auto* sec = new QPushButton(QStringLiteral("Seç"), this);
    sec->setObjectName(QStringLiteral("Sec"));
    auto* vazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    vazgec->setObjectName(QStringLiteral("Vazgec"));
    row->addWidget(sec);
    row->addStretch(1);
    row->addWidget(vazgec);
    column->addLayout(row);
    connect(sec, &QPushButton::clicked, this, &QDialog::accept);
    connect(vazgec, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace nervalo
