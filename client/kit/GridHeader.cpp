/*
 * Paints a grid's header sections from a shared GridColors and adds a filter button to the
 * horizontal header's sections. SetFilterButtons supplies two callbacks that paintSection and
 * FilterButtonRect query per section: one says whether a column may be filtered, the other whether
 * it currently is. Mouse moves record the hovered section so its button can appear. A left press
 * on a button emits filterButtonClicked and sets a flag that makes the matching release skip
 * QHeaderView's handling, so the column is not sorted. The vertical header paints only a filled
 * strip, and SetIndicatorWidth sets its width through sizeHint.
 */
#include "kit/GridHeader.h"
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace nervalo {

namespace {
// The button is a 12-pixel square inset 3 pixels from the section's right edge. paintSection and
// FilterButtonRect both place it through buttonRectIn, so painting and hit testing agree.
constexpr int kButtonSize = 12;
constexpr int kButtonMargin = 3;
} // namespace

GridHeader::GridHeader(Qt::Orientation orientation, const GridColors* colors, QWidget* parent)
    : QHeaderView(orientation, parent), colors_(colors) {
    setHighlightSections(false);
    // Without tracking, mouseMoveEvent only arrives while a mouse button is held, so hovered_
    // would not follow the pointer.
    viewport()->setMouseTracking(true); // the filter button follows the mouse
}

void GridHeader::SetFilterButtons(bool shown, std::function<bool(int)> filterable,
                                  std::function<bool(int)> filtered) {
    filterButtons_ = shown;
    filterable_ = std::move(filterable);
    filtered_ = std::move(filtered);
    viewport()->update();
}

void GridHeader::SetIndicatorWidth(int width) {
    indicatorWidth_ = width;
    // Asks the layout to query sizeHint again, which is where the vertical header's width comes
    // from.
    updateGeometry();
}

QSize GridHeader::sizeHint() const {
    if (orientation() == Qt::Vertical)
        return {indicatorWidth_, QHeaderView::sizeHint().height()};
    return QHeaderView::sizeHint();
}

QRect GridHeader::buttonRectIn(const QRect& r) const {
    // The square is right-aligned and vertically centred. For a section spanning x 100 to 179, its
    // left edge is 179 - 3 - 12 + 1 = 165, so it covers 165 to 176.
    return {r.right() - kButtonMargin - kButtonSize + 1, r.center().y() - kButtonSize / 2, kButtonSize,
            kButtonSize};
}

QRect GridHeader::FilterButtonRect(int logicalIndex) const {
    // An empty rect contains no point, so mousePressEvent falls through to normal header handling
    // for vertical headers and for hidden or non-filterable columns.
    if (orientation() != Qt::Horizontal || !filterButtons_ || !filterable_ || !filterable_(logicalIndex) ||
        isSectionHidden(logicalIndex))
        return {};
    // sectionViewportPosition accounts for horizontal scrolling, so this rect matches where the
    // section is drawn.
    const QRect section(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex), height());
    return buttonRectIn(section);
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    // Both branches restore the painter, so the font, pen and brush set here do not carry into the
    // next section.
    painter->save();
    if (orientation() == Qt::Vertical) {
        painter->fillRect(rect, colors_->indicator);
        painter->restore();
        return;
    }
    painter->fillRect(rect, colors_->header);
    painter->setPen(colors_->gridLine);
    painter->drawLine(rect.topRight(), rect.bottomRight());
    QRect textRect = rect.adjusted(4, 2, -4, -2);
    const bool active = filterButtons_ && filtered_ && filtered_(logicalIndex);
    // A filtered column shows its button whenever filter buttons are on, filled in filterActive.
    // Other filterable columns show it only while hovered, leaving the full width to the caption
    // otherwise.
    const bool button =
        filterButtons_ && filterable_ && filterable_(logicalIndex) && (active || hovered_ == logicalIndex);
    if (button) {
        const QRect b = buttonRectIn(rect);
        textRect.setRight(b.left() - 2);
        painter->fillRect(b, active ? colors_->filterActive : colors_->header.lighter(160));
        painter->setPen(colors_->headerText);
        painter->setBrush(colors_->headerText);
        const QPoint c = b.center();
        painter->drawPolygon(
            QPolygon({QPoint(c.x() - 3, c.y() - 1), QPoint(c.x() + 3, c.y() - 1), QPoint(c.x(), c.y() + 2)}));
    }
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex) {
        // The arrow sits 6 pixels inside the caption's right edge, after any button has narrowed
        // it. The caption is then cut 6 pixels left of the arrow's centre.
        const int x = textRect.right() - 6;
        const int y = rect.center().y();
        painter->setPen(colors_->headerText);
        painter->setBrush(colors_->headerText);
        const bool up = sortIndicatorOrder() == Qt::AscendingOrder;
        painter->drawPolygon(up ? QPolygon({QPoint(x - 3, y + 2), QPoint(x + 3, y + 2), QPoint(x, y - 2)})
                                : QPolygon({QPoint(x - 3, y - 2), QPoint(x + 3, y - 2), QPoint(x, y + 2)}));
        textRect.setRight(x - 6);
    }
    QFont font = painter->font();
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(colors_->headerText);
    const QString text = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    // Centred and wrapped when the caption fits beside the buttons; else its
    // beginning, elided, rather than a middle cut off at both ends ("urum").
    const QFontMetrics metrics(font);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    // boundingRect lays the text out wrapped inside textRect; the wrapped, centred form is drawn
    // only when that layout fits entirely.
    if (textRect.contains(metrics.boundingRect(textRect, flags, text)))
        painter->drawText(textRect, flags, text);
    else
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(text, Qt::ElideRight, textRect.width()));
    painter->restore();
}

void GridHeader::mousePressEvent(QMouseEvent* event) {
    if (orientation() == Qt::Horizontal && event->button() == Qt::LeftButton) {
        const int logical = logicalIndexAt(event->position().toPoint());
        if (logical >= 0 && FilterButtonRect(logical).contains(event->position().toPoint())) {
            // Remembered so that mouseReleaseEvent drops the release belonging to this press.
            swallowRelease_ = true;
            // The global position lets a receiver place a popup at the click. Returning skips
            // QHeaderView's press handling, so no section press or drag starts.
            emit filterButtonClicked(logical, event->globalPosition().toPoint());
            return;
        }
    }
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseMoveEvent(QMouseEvent* event) {
    // Only the horizontal header has buttons, so a vertical header keeps hovered_ at -1.
    // Repainting happens only when the section under the mouse changes.
    const int over = orientation() == Qt::Horizontal ? logicalIndexAt(event->position().toPoint()) : -1;
    if (over != hovered_) {
        hovered_ = over;
        viewport()->update();
    }
    QHeaderView::mouseMoveEvent(event);
}

void GridHeader::leaveEvent(QEvent* event) {
    // Clears the hover, so a button shown only for hovering disappears once the mouse leaves the
    // header.
    if (std::exchange(hovered_, -1) != -1)
        viewport()->update();
    QHeaderView::leaveEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event) {
    // The release of a filter-button click must not sort the column.
    if (std::exchange(swallowRelease_, false))
        return;
    QHeaderView::mouseReleaseEvent(event);
}

} // namespace nervalo
