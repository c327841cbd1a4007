#pragma once
// The bottom panel of the main window ("Panel5"): the lower banner scrolling
// in `RealTimeMarquee1` (one owner-drawn item, the bitmap held in Image3) above
// the text ticker `kayanyazi` (40 px, Arial 24 px, 1 px every 10 ms, at most
// one item). The panel is 40 px high until a lower banner arrives, then the
// bitmap's height + 40.
#include <QImage>
#include <QWidget>

namespace nervalo {

class Marquee;
struct BannerVerisi;

class AltPanel final : public QWidget {
    Q_OBJECT
public:
    explicit AltPanel(QWidget* parent = nullptr);

    Marquee* kayanyazi() const { return kayanyazi_; }
    Marquee* RealTimeMarquee1() const { return banner_; }
    const QImage& Image3() const { return image3_; }

    // The ticker step's apply (see KayanYaziUygula).
    void KayanYaziGoster(const QString& text);
    // The lower banner step's apply: size 0 sets the panel to 40 px; a
    // bitmap of more than 10 bytes is shown scrolling; anything else (10
    // bytes or fewer, not a bitmap) changes nothing.
    void AltBannerUygula(const BannerVerisi& banner);

private:
    Marquee* banner_ = nullptr;
    Marquee* kayanyazi_ = nullptr;
    QImage image3_;
};

} // namespace nervalo
