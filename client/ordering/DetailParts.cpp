/*
 * Builds the parts that the document and order-line windows share, out of Qt widgets that are each
 * parented so Qt deletes them with their box or window. Etiket and Not make the named leaf
 * widgets. MakeOrderInfoBoxes and MakeAmountBox create group boxes under the caller's panel, fill
 * them through EtiketSatirlari and hand the pointers back, so the window can place the boxes and
 * fill in the values. LayOutDetailWindow then stacks the window's grid over its panel.
 */
#include "DetailParts.h"
#include "EtiketSatirlari.h"
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace nervalo {

QLabel* Etiket(const char* name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QPlainTextEdit* Not(const char* name, QWidget* parent) {
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    // The notes only show the order's messages, so the user cannot edit them.
    m->setReadOnly(true);
    return m;
}

OrderInfoBoxes MakeOrderInfoBoxes(QWidget* panel, const char* durumAdi) {
    // Value-initialised, so any pointer not set below stays null.
    OrderInfoBoxes b{};
    b.bilgi = new QGroupBox(QStringLiteral("Sipariş Bilgileri"), panel);
    b.durum = Etiket(durumAdi, b.bilgi);
    b.teslimcinsi = Etiket("_teslimcinsi", b.bilgi);
    b.kargocinsi = Etiket("_kargocinsi", b.bilgi);
    b.kargo = Etiket("_kargo", b.bilgi);
    b.veren = Etiket("_veren", b.bilgi);
    // The grid layout is created on the box, which installs and owns it. The labels move into it
    // one row each, in the order listed.
    EtiketSatirlari(*new QGridLayout(b.bilgi), b.bilgi,
                    {{"Sipariş Durumu:", b.durum},
                     {"Teslim Cinsi:", b.teslimcinsi},
                     {"Kargo Cinsi:", b.kargocinsi},
                     {"Kargo:", b.kargo},
                     {"Veren:", b.veren}});
    b.sizinKutusu = new QGroupBox(QStringLiteral("Mesajınız:"), panel);
    b.sizin = Not("_sizin", b.sizinKutusu);
    (new QVBoxLayout(b.sizinKutusu))->addWidget(b.sizin);
    b.bizimKutusu = new QGroupBox(QStringLiteral("Siparişi Alanın Notu:"), panel);
    b.bizim = Not("_bizim", b.bizimKutusu);
    (new QVBoxLayout(b.bizimKutusu))->addWidget(b.bizim);
    return b;
}

AmountBox MakeAmountBox(QWidget* panel, const std::array<const char*, 5>& names) {
    AmountBox b{};
    b.kutu = new QGroupBox(QStringLiteral("Tutar"), panel);
    for (std::size_t i = 0; i < names.size(); ++i) {
        b.tutarlar[i] = Etiket(names[i], b.kutu);
        b.tutarlar[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Index 4 is the last row, "Genel Toplam:", the only bold one.
    QFont kalin = b.tutarlar[4]->font();
    kalin.setBold(true);
    b.tutarlar[4]->setFont(kalin);
    EtiketSatirlari(*new QGridLayout(b.kutu), b.kutu,
                    {{"Toplam:", b.tutarlar[0]},
                     {"İndirim Toplam:", b.tutarlar[1]},
                     {"Ara Toplam:", b.tutarlar[2]},
                     {"Vergi:", b.tutarlar[3]},
                     {"Genel Toplam:", b.tutarlar[4]}});
    return b;
}

void LayOutDetailWindow(QDialog& window, const std::function<QWidget*()>& grid,
                        const std::function<QWidget*()>& bottom) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    window.setFont(font);
    // The grid is built before the panel, so by the time bottom() runs, the widgets that grid()
    // made already exist.
    QWidget* top = grid();
    QWidget* foot = bottom();
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives all spare height to the grid, while the panel keeps its own size.
    column->addWidget(top, 1);
    column->addWidget(foot);
}

} // namespace nervalo
