/*
 * Keeps a row of items, each rendered into a cached picture, and scrolls them by moving one x
 * position. While active and visible the marquee is joined to MarqueeClock, whose ticks call
 * StepOnce to move and wrap position_ and repaint only the covered strip. paintEvent and
 * mousePressEvent walk the items from position_ with the same spacing, so drawn pictures and link
 * areas line up.
 */
#include "Marquee.h"
#include "MarqueeClock.h"
#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace nervalo {

Marquee::Marquee(QWidget* parent) : QWidget(parent) {
    // The pictures are drawn over the panel's own background.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

Marquee::~Marquee() {
    // Leaving here keeps the clock from stepping a destroyed widget; Leave does nothing when the
    // marquee never joined.
    MarqueeClock::Leave(this);
}

int Marquee::AddItem(const QString& text, ItemStyle style) {
    Item item;
    item.text = text;
    item.style = style;
    items_.push_back(std::move(item));
    Render(int(items_.size()) - 1);
    update();
    return int(items_.size()) - 1;
}

void Marquee::ClearItems() {
    items_.clear();
    // Clearing the flag makes the next activation or step start again at the right edge; position_
    // itself is left as it is.
    started_ = false;
    update();
}

void Marquee::RefreshItems() {
    RenderAll();
    update();
}

void Marquee::SetActive(bool active) {
    if (active && !started_) {
        // Only the first activation after construction or ClearItems places the row at the right
        // edge; later ones resume where it stopped.
        position_ = width();
        started_ = true;
    }
    active_ = active;
    UpdateTimer();
}

void Marquee::SetSpacing(int pixels) {
    spacing_ = qMax(0, pixels);
    update();
}

void Marquee::SetInterval(int ms) {
    interval_ = qMax(1, ms);
    // Join first leaves the old clock, so a ticking marquee moves to the clock of the new
    // interval; a stopped one picks it up in UpdateTimer.
    if (ticking_)
        MarqueeClock::Join(this, interval_);
}

void Marquee::SetDrawItem(DrawItem draw) {
    draw_ = std::move(draw);
    RefreshItems();
}

void Marquee::SetImageSource(MarqueeImageSource images) {
    images_ = std::move(images);
    RefreshItems();
}

QImage Marquee::ItemPicture(int index) {
    Item& item = items_.at(size_t(index));
    if (!item.rendered)
        Render(index);
    return item.rendering.picture;
}

void Marquee::Render(int index) {
    Item& item = items_.at(size_t(index));
    // Reset first, so an owner-drawn item with no callback, or one the callback leaves null, has a
    // null picture and zero width.
    item.rendering = {};
    if (item.style == ItemStyle::Html) {
        item.rendering = RenderMarqueeHtml(item.text, font(), palette().color(foregroundRole()), images_,
                                           devicePixelRatioF());
    } else if (draw_) {
        draw_(index, item.rendering.picture);
    }
    item.rendered = true;
}

void Marquee::RenderAll() {
    for (int i = 0; i < ItemCount(); ++i)
        Render(i);
}

void Marquee::Invalidate() {
    // Only marks items; the next paint or Length renders them again with the current font and
    // colours.
    for (Item& item : items_)
        item.rendered = false;
    update();
}

int Marquee::ItemWidth(const Item& item) const {
    return qCeil(item.rendering.picture.deviceIndependentSize().width());
}

int Marquee::Length() {
    int length = 0;
    for (int i = 0; i < ItemCount(); ++i) {
        if (!items_[size_t(i)].rendered)
            Render(i);
        // Spacing only between items: widths 40 and 60 with spacing 10 give 110.
        length += ItemWidth(items_[size_t(i)]) + (i > 0 ? spacing_ : 0);
    }
    return length;
}

void Marquee::StepOnce() {
    if (!started_) {
        position_ = width();
        started_ = true;
    }
    const int before = position_;
    const int length = Length();
    position_ -= step_;
    // Wraps once the last item's right edge reaches 0: width 200, length 50, position -49 and step
    // 1 give -50, then 200.
    if (position_ + length <= 0)
        position_ = width();
    // Only the strip the items cover, before and after the step, changes.
    if (position_ > before) {
        // After a wrap the old strip and the new one at the right edge lie apart, so each is
        // repainted.
        update(QRect(0, 0, qMin(width(), before + length), height()));
        update(QRect(position_, 0, width() - position_, height()));
    } else {
        // Otherwise the old and new strips overlap: before 100, length 50 and step 1 repaint x 99
        // to 150.
        const int left = qMax(0, position_);
        const int right = qMin(width(), before + length);
        if (right > left)
            update(QRect(left, 0, right - left, height()));
    }
}

void Marquee::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect dirty = event->rect();
    int x = position_;
    for (int i = 0; i < ItemCount(); ++i) {
        Item& item = items_[size_t(i)];
        // A move to a screen of another pixel ratio renders the text anew.
        if (!item.rendered || (item.style == ItemStyle::Html && !item.rendering.picture.isNull() &&
                               item.rendering.picture.devicePixelRatio() != devicePixelRatioF()))
            Render(i);
        const QImage& picture = item.rendering.picture;
        const int w = ItemWidth(item);
        // Only pictures that meet the dirty rect are drawn, each centred vertically.
        if (!picture.isNull() && x < dirty.right() + 1 && x + w > dirty.left()) {
            const int y = (height() - qRound(picture.deviceIndependentSize().height())) / 2;
            p.drawImage(QPoint(x, y), picture);
        }
        x += w + spacing_;
        if (x > dirty.right())
            break;
    }
}

void Marquee::UpdateTimer() {
    // A hidden marquee leaves its clock, so hidden widgets take no ticks.
    const bool run = active_ && isVisible();
    if (run && !ticking_)
        MarqueeClock::Join(this, interval_);
    else if (!run && ticking_)
        MarqueeClock::Leave(this);
    ticking_ = run;
}

void Marquee::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    UpdateTimer();
}

void Marquee::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    UpdateTimer();
}

void Marquee::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
        // HTML rendering uses the font and the foreground colour, so either change needs new
        // pictures.
        Invalidate();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void Marquee::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    int x = position_;
    for (const Item& item : items_) {
        const int w = ItemWidth(item);
        const qreal y = (height() - item.rendering.picture.deviceIndependentSize().height()) / 2;
        for (const MarqueeLink& link : item.rendering.links) {
            // Link areas are in picture coordinates; the item's x and the vertical centring of
            // paintEvent bring them into widget coordinates, and the first hit consumes the press.
            if (link.area.translated(x, y).contains(at)) {
                Q_EMIT LinkClicked(link.href);
                return;
            }
        }
        x += w + spacing_;
    }
    QWidget::mousePressEvent(event);
}

} // namespace nervalo
