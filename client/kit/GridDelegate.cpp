/*
 * Paints grid cells from the model's roles and the grid's colour set. Group header and footer rows
 * get their own fills, and other cells get a selection or alternating-stripe background. They are
 * then drawn by column kind: custom, icon and picture columns draw themselves. Everything else,
 * including custom columns whose drawer declines, goes to the style's item painter, which may wrap
 * only non-numeric text columns. Size hints fix icon and picture cells to the icon size.
 */
#include "kit/GridDelegate.h"
#include "kit/DataGridModel.h"
#include <QApplication>
#include <QPainter>
#include <QPixmap>

namespace nervalo {

namespace {
constexpr int kIconSize = 24;
} // namespace

// A cell is numeric when its column maps to an integer, float, currency, date or datetime field.
// An unbound column or a missing dataset gives false.
bool GridDelegate::IsNumberCell(const QModelIndex& index) const {
    const ClientDataSet* ds = model_->DataSet();
    const int field = model_->FieldIndex(index.column());
    if (!ds || field < 0)
        return false;
    switch (ds->Data().column(field).type()) {
    case ColumnType::Int:
    case ColumnType::Float:
    case ColumnType::Currency:
    case ColumnType::Date:
    case ColumnType::DateTime:
        return true;
    default:
        return false;
    }
}

GridDelegate::GridDelegate(const DataGridModel* model, const GridColors* colors, QObject* parent)
    : QStyledItemDelegate(parent), model_(model), colors_(colors) {}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    // Group rows are handled before any column lookup, since they show no column content.
    const int kind = index.data(DataGridModel::RowKindRole).toInt();
    if (kind == int(GridGroups::RowKind::Header)) {
        // The grid's view writes the group's text across the whole row.
        painter->fillRect(option.rect, colors_->groupRow);
        return;
    }
    if (kind == int(GridGroups::RowKind::Footer)) {
        painter->fillRect(option.rect, colors_->footer);
        painter->setPen(colors_->text);
        painter->drawText(option.rect.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                          index.data(Qt::DisplayRole).toString());
        return;
    }
    const GridColumn& column = model_->Column(index.column());
    const bool selected = option.state & QStyle::State_Selected;
    const int gridRow = index.row();
    const int dataRow = index.data(DataGridModel::DataRowRole).toInt();
    painter->fillRect(option.rect,
                      selected ? colors_->selection : (gridRow % 2 ? colors_->oddRow : colors_->evenRow));
    const QColor textColor = selected ? colors_->selectionText : colors_->text;

    switch (column.kind) {
    case CellKind::Custom:
        if (column.customDraw) {
            CustomCell cell{option.rect, gridRow,   dataRow,          selected,
                            option.font, textColor, model_->DataSet()};
            // save and restore keep the drawer's pen, brush and clip changes out of later cells.
            painter->save();
            const bool drawn = column.customDraw(*painter, cell);
            painter->restore();
            // A declined custom draw falls through to the label path below, over the background
            // already filled.
            if (drawn)
                return;
        }
        break;
    case CellKind::Icon: {
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        if (!icon.isNull()) {
            // The icon is square, at most 24 pixels and never larger than the cell, placed by the
            // column's alignment.
            const int side = std::min({kIconSize, option.rect.width(), option.rect.height()});
            const QRect target =
                QStyle::alignedRect(option.direction, column.alignment, QSize(side, side), option.rect);
            icon.paint(painter, target);
        }
        return;
    }
    case CellKind::Picture: {
        const QVariant value = index.data(DataGridModel::ValueRole);
        QPixmap picture;
        // A null value or bytes QPixmap cannot decode leave only the background.
        if (value.isValid() && picture.loadFromData(value.toByteArray())) {
            const QPixmap scaled =
                picture.scaled(option.rect.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            const QRect target =
                QStyle::alignedRect(option.direction, Qt::AlignCenter, scaled.size(), option.rect);
            painter->drawPixmap(target, scaled);
        }
        return;
    }
    default:
        break;
    }

    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // Selection, focus and background are cleared so the style paints no second fill over the one
    // above. Only the text colour carries the selection.
    opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    opt.backgroundBrush = Qt::NoBrush;
    opt.palette.setColor(QPalette::Text, textColor);
    // The view asks every cell to wrap; only texts that are meant to may.
    // A number broken over two lines ("1." above "884,99") reads as two.
    if ((column.wordWrap || column.kind == CellKind::Memo) && !IsNumberCell(index)) {
        opt.features |= QStyleOptionViewItem::WrapText;
    } else {
        opt.features &= ~QStyleOptionViewItem::WrapText;
        opt.textElideMode = Qt::ElideRight;
    }
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const GridColumn& column = model_->Column(index.column());
    // Image columns ask for a fixed 32 by 28 pixels, whatever their content.
    if (column.kind == CellKind::Icon || column.kind == CellKind::Picture)
        return {kIconSize + 8, kIconSize + 4};
    return QStyledItemDelegate::sizeHint(option, index);
}

} // namespace nervalo
