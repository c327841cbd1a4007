#include "kit/GridHeader.h"
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace nervalo {

namespace {
constexpr int kButtonSize = 12;
constexpr int kButtonMargin = 3;
} // namespace

GridHeader::GridHeader(Qt::Orientation orientation, const GridColors* colors, QWidget* parent)
    : QHeaderView(orientation, parent), colors_(colors) {
    setHighlightSections(false);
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
    updateGeometry();
}

QSize GridHeader::sizeHint() const {
    if (orientation() == Qt::Vertical)
        return {indicatorWidth_, QHeaderView::sizeHint().height()};
    return QHeaderView::sizeHint();
}

QRect GridHeader::buttonRectIn(const QRect& r) const {
    return {r.right() - kButtonMargin - kButtonSize + 1, r.center().y() - kButtonSize / 2, kButtonSize,
            kButtonSize};
}

QRect GridHeader::FilterButtonRect(int logicalIndex) const {
    if (orientation() != Qt::Horizontal || !filterButtons_ || !filterable_ || !filterable_(logicalIndex) ||
        isSectionHidden(logicalIndex))
        return {};
    const QRect section(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex), height());
    return buttonRectIn(section);
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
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
    const bool button = filterButtons_ && filterable_ && filterable_(logicalIndex);
    if (button) {
        const QRect b = buttonRectIn(rect);
        textRect.setRight(b.left() - 2);
        const bool active = filtered_ && filtered_(logicalIndex);
        painter->fillRect(b, active ? colors_->filterActive : colors_->header.lighter(160));
        painter->setPen(colors_->headerText);
        painter->setBrush(colors_->headerText);
        const QPoint c = b.center();
        painter->drawPolygon(
            QPolygon({QPoint(c.x() - 3, c.y() - 1), QPoint(c.x() + 3, c.y() - 1), QPoint(c.x(), c.y() + 2)}));
    }
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex) {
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
    painter->drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap, text);
    painter->restore();
}

void GridHeader::mousePressEvent(QMouseEvent* event) {
    if (orientation() == Qt::Horizontal && event->button() == Qt::LeftButton) {
        const int logical = logicalIndexAt(event->position().toPoint());
        if (logical >= 0 && FilterButtonRect(logical).contains(event->position().toPoint())) {
            swallowRelease_ = true;
            emit filterButtonClicked(logical, event->globalPosition().toPoint());
            return;
        }
    }
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event) {
    // The release of a filter-button click must not sort the column.
    if (std::exchange(swallowRelease_, false))
        return;
    QHeaderView::mouseReleaseEvent(event);
}

} // namespace nervalo
