#pragma once
// The headers of a DataGrid. Horizontal: column captions centred in the
// grid's header colours, the sort arrow, and a filter button at the right of
// every filterable column; a click on the button asks for the column's filter
// list instead of sorting. The button is drawn while the mouse is over its
// column or the column has a filter (then filled), so a narrow column's
// caption has its whole width otherwise; a caption that still does not fit
// shows its beginning, elided. Vertical:
// the row indicator, a narrow strip in the indicator colour.
#include "kit/GridStyle.h"
#include <QHeaderView>
#include <functional>

namespace nervalo {

class GridHeader final : public QHeaderView {
    Q_OBJECT
public:
    GridHeader(Qt::Orientation orientation, const GridColors* colors, QWidget* parent = nullptr);

    // Which sections show a filter button and which have a filter set.
    void SetFilterButtons(bool shown, std::function<bool(int)> filterable, std::function<bool(int)> filtered);
    bool FilterButtonsShown() const { return filterButtons_; }
    // Where the filter button of a section is, in header coordinates (empty when none).
    QRect FilterButtonRect(int logicalIndex) const;
    // Width of the vertical header (the row indicator).
    void SetIndicatorWidth(int width);

    QSize sizeHint() const override;

signals:
    void filterButtonClicked(int logicalIndex, const QPoint& globalPos);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRect buttonRectIn(const QRect& sectionRect) const;

    const GridColors* colors_;
    bool filterButtons_ = false;
    std::function<bool(int)> filterable_;
    std::function<bool(int)> filtered_;
    int indicatorWidth_ = 5;
    bool swallowRelease_ = false;
    int hovered_ = -1; // the section under the mouse
};

} // namespace nervalo
