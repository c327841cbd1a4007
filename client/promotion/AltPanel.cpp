/*
 * Builds the bottom panel's two stacked marquees and resizes the panel as banner data is applied.
 * The banner marquee starts hidden at height 0 and holds one owner-drawn item whose draw callback
 * copies image3_. Replacing image3_ and refreshing the items is therefore enough to change what
 * scrolls. AltBannerUygula is the only place that fills image3_ and grows the panel.
 */
#include "AltPanel.h"
#include "AcilisAdimlari.h"
#include "Bannerlar.h"
#include "kit/Marquee.h"
#include <QVBoxLayout>

namespace nervalo {

namespace {
// This is the text ticker's height and also the panel's base height; the banner's height is added
// on top of it.
constexpr int kYaziYuksekligi = 40;
} // namespace

AltPanel::AltPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Panel5"));
    setFixedHeight(kYaziYuksekligi);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    banner_ = new Marquee(this);
    banner_->setObjectName(QStringLiteral("RealTimeMarquee1"));
    banner_->SetSpacing(5);
    banner_->SetStep(1);
    banner_->SetInterval(10);
    banner_->setFixedHeight(0);
    banner_->setVisible(false);
    // RealTimeMarquee1DrawItem: the item is a copy of Image3's bitmap.
    banner_->SetDrawItem([this](int, QImage& bitmap) { bitmap = image3_; });
    // The single item is empty; its look comes entirely from the draw callback above.
    banner_->AddItem(QString(), Marquee::ItemStyle::OwnerDraw);
    column->addWidget(banner_);

    kayanyazi_ = new Marquee(this);
    kayanyazi_->setObjectName(QStringLiteral("kayanyazi"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(24);
    kayanyazi_->setFont(arial);
    kayanyazi_->SetSpacing(5);
    kayanyazi_->SetStep(1);
    kayanyazi_->SetInterval(10);
    kayanyazi_->setFixedHeight(kYaziYuksekligi);
    column->addWidget(kayanyazi_);
}

void AltPanel::KayanYaziGoster(const QString& text) {
    KayanYaziUygula(*kayanyazi_, text);
}

void AltPanel::AltBannerUygula(const BannerVerisi& banner) {
    if (banner.bos) {
        setFixedHeight(kYaziYuksekligi);
        return;
    }
    if (banner.resim.size() <= 10)
        return;
    QImage bitmap;
    if (!bitmap.loadFromData(banner.resim, "BMP"))
        return;
    // The bitmap is stored already premultiplied, and the draw callback copies it as it is.
    image3_ = bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The items are refreshed after image3_ is replaced, so the item is drawn again from the new
    // bitmap.
    banner_->RefreshItems();
    banner_->setFixedHeight(image3_.height());
    banner_->setVisible(true);
    banner_->SetActive(true);
    // Example: a bitmap 60 px high makes the panel 100 px high.
    setFixedHeight(image3_.height() + kYaziYuksekligi);
}

} // namespace nervalo
