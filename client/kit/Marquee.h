#pragma once
// A scrolling marquee: a row of items that moves from right to left by
// `step` pixels every `interval` ms while active, starting again at the right
// edge once the last item has left on the left. Each item is either a line of
// the small HTML dialect of MarqueeHtml.h or owner-drawn (a callback paints
// it into a bitmap). Every item is rendered once into a cached picture when
// it is added (again only when the font, the colours or the screen's pixel
// ratio change, or on RefreshItems); a step only moves the pictures, so
// scrolling never lays text out.
#include "MarqueeHtml.h"
#include <QWidget>
#include <functional>
#include <vector>

namespace nervalo {

class Marquee final : public QWidget {
    Q_OBJECT
public:
    enum class ItemStyle { Html, OwnerDraw };
    // Paints owner-drawn item `index`: sets `bitmap` to the item's picture
    // (its size is the item's size; a null bitmap takes no room).
    using DrawItem = std::function<void(int index, QImage& bitmap)>;

    explicit Marquee(QWidget* parent = nullptr);
    ~Marquee() override;

    // Adds an item at the end; answers its index.
    int AddItem(const QString& text, ItemStyle style = ItemStyle::Html);
    void ClearItems();
    int ItemCount() const { return int(items_.size()); }
    QString ItemText(int index) const { return items_.at(size_t(index)).text; }
    // Renders every item again (an owner-drawn item's content changed).
    void RefreshItems();

    // Scrolling on or off; off keeps the items where they are.
    void SetActive(bool active);
    bool Active() const { return active_; }
    void SetSpacing(int pixels);
    int Spacing() const { return spacing_; }
    void SetStep(int pixels) { step_ = pixels; }
    int Step() const { return step_; }
    void SetInterval(int ms);
    int Interval() const { return interval_; }

    void SetDrawItem(DrawItem draw);
    void SetImageSource(MarqueeImageSource images);

    // One scroll step (the marquees' clock calls it); schedules the repaint of the
    // strip that changed.
    void StepOnce();
    // The left edge of the first item, in widget coordinates.
    int Position() const { return position_; }
    // The cached picture of an item (null for an empty one).
    QImage ItemPicture(int index);

Q_SIGNALS:
    // An A HREF of an HTML item was clicked.
    void LinkClicked(const QString& href);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Item {
        QString text;
        ItemStyle style = ItemStyle::Html;
        bool rendered = false;
        MarqueeRendering rendering;
    };
    void Render(int index);
    void RenderAll();
    int ItemWidth(const Item& item) const;
    int Length();
    void UpdateTimer();
    void Invalidate();

    std::vector<Item> items_;
    DrawItem draw_;
    MarqueeImageSource images_;
    bool ticking_ = false; // joined to the clock of interval_
    bool active_ = false;
    bool started_ = false; // the position has been set to the right edge
    int spacing_ = 0;
    int step_ = 1;
    int interval_ = 10;
    int position_ = 0;
};

} // namespace nervalo
