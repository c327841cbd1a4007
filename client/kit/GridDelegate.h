#pragma once
// Paints a DataGrid's cells: the row background (selection, odd and even
// rows), then by the column's kind a label (alignment, word wrap for texts
// only), a check
// box, an icon centred by the column's alignment, a picture scaled into the
// cell, or the column's own drawing.
#include "kit/GridStyle.h"
#include <QStyledItemDelegate>

namespace nervalo {

class DataGridModel;

class GridDelegate final : public QStyledItemDelegate {
public:
    GridDelegate(const DataGridModel* model, const GridColors* colors, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool IsNumberCell(const QModelIndex& index) const; // numbers and dates never wrap

    const DataGridModel* model_;
    const GridColors* colors_;
};

} // namespace nervalo
