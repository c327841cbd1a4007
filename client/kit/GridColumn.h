#pragma once
// One column of a DataGrid: what it shows, how, and what the user may do
// with it. A column is bound to a dataset field by name (resolved on every
// load, so a packet without the field shows an empty column) or to none (a
// program-drawn column such as a price summary).
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QRect>
#include <QString>
#include <QVariant>
#include <functional>

class QPainter;

namespace nervalo {

class ClientDataSet;

enum class CellKind {
    Label,    // the field's display text
    Icon,     // a picture chosen by value from `images`; the text is never shown
    CheckBox, // checked when the value equals `checkedValue`
    Memo,     // long text, wrapped at word boundaries
    Picture,  // a blob holding an image (PNG, JPEG, GIF, BMP)
    Custom,   // drawn by `customDraw`
};

// An icon cell's item: cells whose value equals `value` show image
// `imageIndex` (-1: none). Values compare as numbers when both sides are
// numbers (the text "1" matches the integer 1), else as texts. `text` is the
// item's description: never drawn, written by the Excel export.
struct ImageItem {
    QVariant value;
    QString text;
    int imageIndex = -1;
};

// What a program-drawn cell is given.
struct CustomCell {
    QRect rect;
    int gridRow = -1; // position in the grid, from 0 (for striping)
    int dataRow = -1; // row of the dataset
    bool selected = false;
    QFont font; // the font and text colour the grid prepared
    QColor textColor;
    const ClientDataSet* dataSet = nullptr;
};

struct GridColumn {
    QString fieldName; // empty: bound to no field
    QString caption;   // empty: the field name is shown
    bool visible = true;
    int tag = 0; // the column's weight in the proportional width rule
    int width = 64;
    int minWidth = 0;
    bool inChooser = true; // offered in the header's column chooser
    bool filtering = true; // header filter button
    bool focusing = true;  // may hold the keyboard focus (incremental search)
    bool grouping = true;  // kept for the lists' declarations; grids do not group
    bool sizing = true;    // the user may resize it
    bool moving = true;    // the user may drag it elsewhere
    bool incrementalSearch = true;

    CellKind kind = CellKind::Label;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;

    // Icon cells.
    QList<QIcon> images;
    QList<ImageItem> items;
    int defaultImage = -1; // shown when no item matches

    // Check-box cells.
    QVariant checkedValue = 1;
    QVariant uncheckedValue = 0;

    // Custom cells: draws the cell and answers true, or answers false to let
    // the grid draw it as a label.
    std::function<bool(QPainter&, const CustomCell&)> customDraw;
    // The text a column bound to no field exports (empty when unset).
    std::function<QString(int dataRow)> exportText;

    QString HeaderText() const { return caption.isEmpty() ? fieldName : caption; }
};

} // namespace nervalo
