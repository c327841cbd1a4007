/*
 * Wraps a QTableView (GridView) over a DataGridModel with its own horizontal header, a vertical
 * indicator header, a summary footer and a group-by box, and forwards sorting, filtering, grouping
 * and focus calls to the model. Column settings live in the model's GridColumn records;
 * applyColumn and applyAllColumns push them into the header, and between BeginUpdate and EndUpdate
 * they only set layoutPending_, so the last EndUpdate applies every column once. The applying_
 * flag marks header changes made by the grid itself, so the sectionResized and sectionMoved
 * handlers neither write them back nor undo them. Model signals drive afterReset and
 * afterRowsChanged, which reapply the layout, recompute the footer and restore a focused row.
 */
#include "kit/DataGrid.h"
#include "kit/DataSource.h"
#include "kit/GridDelegate.h"
#include "kit/GridHeader.h"
#include "kit/GroupByBox.h"
#include "kit/WidthRule.h"
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace nervalo {

// The table view with the grid's incremental search: typed characters
// extend a search text, and the focus moves to the next row (from the focused
// one) whose text in the focused column starts with it; a character that
// would match no row is refused. Escape, navigation and clicks end it.
// Columns that take no search (check boxes, icons, unbound columns, those
// marked so) ignore typing while focused.
class GridView final : public QTableView {
public:
    // The view only reads the model through model_ for grouping and search lookups; the same model
    // is also set as the view's item model by DataGrid.
    GridView(const DataGridModel* model, QWidget* parent) : QTableView(parent), model_(model) {}

    // When false, keyboardSearch returns at once, so typing never moves the focus;
    // DataGrid::SetIncrementalSearch sets it.
    bool incrementalSearch = true;
    // Opens or closes a group (a click on its header row, Right and Left on it).
    std::function<void(int group, bool expand)> expandGroup;

    // What the column's cells need (QTableView looks at up to a thousand rows).
    int contentsWidth(int column) const { return sizeHintForColumn(column); }

    // The search text builds up in typed_: with typed_ "Ab" and "c" typed, the candidate is "Abc".
    // Only when some row matches does typed_ become the candidate and the focus move; otherwise
    // typed_ stays "Ab" and the focus stays put, which is how a non-matching character is refused.
    void keyboardSearch(const QString& search) override {
        // Empty text and control characters (whose first character is not printable) are not
        // search input.
        if (!incrementalSearch || search.isEmpty() || !search.at(0).isPrint())
            return;
        const int column = searchColumn();
        if (column < 0)
            return;
        const QString candidate = typed_ + search;
        // Without a focused row the search starts from model row 0.
        const int from = currentIndex().isValid() ? currentIndex().row() : 0;
        int row = -1;
        // Grouped models interleave group header rows with data rows, so a model row is not an
        // index position: the focused row is turned into a data row, then into its index position;
        // the hit is turned back into a data row and then into a model row.
        if (model_->Grouped()) {
            // Searched in the index's order, shown only where its group is open.
            const GridIndex& index = model_->Index();
            const int dataRow = model_->DataRowAt(from);
            // A group header row has no data row (-1), so the search starts from the top of the
            // index; a negative GridRowOf result is also clamped to 0.
            const int indexFrom = dataRow >= 0 ? std::max(index.GridRowOf(dataRow), 0) : 0;
            const int hit = index.FindPrefix(model_->FieldIndex(column), candidate, indexFrom);
            // A hit that maps to no model row gives -1 and is refused like no match.
            row = hit >= 0 ? model_->ModelRowOf(index.DataRow(hit)) : -1;
        } else {
            // Without grouping, FindPrefix's result is used as the model row directly.
            row = model_->Index().FindPrefix(model_->FieldIndex(column), candidate, from);
        }
        if (row < 0)
            return;
        typed_ = candidate;
        // searching_ is set only around this move, so currentChanged keeps typed_ for it; every
        // other focus change clears the search.
        searching_ = true;
        setCurrentIndex(model()->index(row, column));
        searching_ = false;
    }

protected:
    // Group header rows are painted over the default painting across the whole viewport width, and
    // only for the rows in view.
    void paintEvent(QPaintEvent* event) override {
        QTableView::paintEvent(event);
        if (!model_->Grouped())
            return;
        QPainter painter(viewport());
        // rowAt gives -1 for a point past the rows; clamping keeps the loop start valid.
        const int top = std::max(rowAt(0), 0);
        int bottom = rowAt(viewport()->height() - 1);
        // When the rows end above the viewport's bottom edge, painting runs through the last model
        // row.
        if (bottom < 0)
            bottom = model_->rowCount() - 1;
        for (int row = top; row <= bottom; ++row) {
            int group = -1;
            if (kindAt(row, &group) != GridGroups::RowKind::Header)
                continue;
            const QRect rect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
            painter.fillRect(rect, palette().color(QPalette::AlternateBase));
            painter.setPen(palette().color(QPalette::Text));
            // The arrow shows whether the group is open.
            const QString mark =
                model_->Groups().GroupAt(group).expanded ? QStringLiteral("▾  ") : QStringLiteral("▸  ");
            QFont bold = font();
            bold.setBold(true);
            painter.setFont(bold);
            painter.drawText(rect.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             mark + model_->GroupText(group));
        }
    }

    // A left click on a group header row focuses that row, keeping the focused column or 0, and
    // toggles the group. It returns without calling QTableView, so the click neither selects nor
    // starts anything else. All other clicks go to QTableView.
    void mousePressEvent(QMouseEvent* event) override {
        int group = -1;
        const int row = rowAt(event->position().toPoint().y());
        if (row >= 0 && kindAt(row, &group) == GridGroups::RowKind::Header &&
            event->button() == Qt::LeftButton && expandGroup) {
            setCurrentIndex(model()->index(row, std::max(currentIndex().column(), 0)));
            expandGroup(group, !model_->Groups().GroupAt(group).expanded);
            return;
        }
        QTableView::mousePressEvent(event);
    }

    // Right opens and Left closes the focused group header. Escape and Backspace are consumed only
    // while a search text exists; otherwise they reach QTableView's handling.
    void keyPressEvent(QKeyEvent* event) override {
        int group = -1;
        if ((event->key() == Qt::Key_Right || event->key() == Qt::Key_Left) && currentIndex().isValid() &&
            kindAt(currentIndex().row(), &group) == GridGroups::RowKind::Header && expandGroup) {
            expandGroup(group, event->key() == Qt::Key_Right);
            return;
        }
        if (event->key() == Qt::Key_Escape && !typed_.isEmpty()) {
            typed_.clear();
            return;
        }
        if (event->key() == Qt::Key_Backspace && !typed_.isEmpty()) {
            // Backspace shortens the search text without moving the focus.
            typed_.chop(1);
            return;
        }
        QTableView::keyPressEvent(event);
    }

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        if (!searching_)
            typed_.clear();
        QTableView::currentChanged(current, previous);
    }

private:
    // Ungrouped models and out-of-range rows report Data, so callers treat them as ordinary rows;
    // the data row from KindAt is not used here.
    GridGroups::RowKind kindAt(int row, int* group) const {
        if (!model_->Grouped() || row < 0 || row >= model_->rowCount())
            return GridGroups::RowKind::Data;
        int dataRow = -1;
        return model_->Groups().KindAt(row, group, &dataRow);
    }

    // A column takes search only when it is shown, is marked for search and for focus, is bound to
    // a field (FieldIndex >= 0), and is a Label or Memo column.
    bool searchable(int column) const {
        const GridColumn& c = model_->Column(column);
        return !isColumnHidden(column) && c.incrementalSearch && c.focusing &&
               model_->FieldIndex(column) >= 0 && (c.kind == CellKind::Label || c.kind == CellKind::Memo);
    }

    // The focused column (none when it takes no search), else the first
    // searchable one on screen.
    int searchColumn() const {
        // With a focus, only the focused column counts, so a focused non-searchable column ignores
        // typing instead of searching elsewhere.
        if (currentIndex().isValid())
            return searchable(currentIndex().column()) ? currentIndex().column() : -1;
        // Walks visual positions, so after columns are moved the leftmost searchable column on
        // screen wins, not the lowest logical index.
        for (int visual = 0; visual < horizontalHeader()->count(); ++visual) {
            const int column = horizontalHeader()->logicalIndex(visual);
            if (searchable(column))
                return column;
        }
        return -1;
    }

    const DataGridModel* model_;
    QString typed_;
    bool searching_ = false;
};

// The model and view come first because the headers, delegate and footer are built on them. The
// headers and delegate hold a pointer to colors_, so SetColors changes what they paint with.
DataGrid::DataGrid(QWidget* parent) : QWidget(parent) {
    model_ = new DataGridModel(this);
    view_ = new GridView(model_, this);
    header_ = new GridHeader(Qt::Horizontal, &colors_, view_);
    indicator_ = new GridHeader(Qt::Vertical, &colors_, view_);
    view_->setHorizontalHeader(header_);
    view_->setVerticalHeader(indicator_);
    view_->setModel(model_);
    view_->setItemDelegate(new GridDelegate(model_, &colors_, view_));
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in place.
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);

    // Fixed row heights: sizing rows to their contents is far too slow for
    // large lists.
    indicator_->setSectionResizeMode(QHeaderView::Fixed);
    // A minimum of 1 lets SetRowHeight's floor of 1 take effect.
    indicator_->setMinimumSectionSize(1);
    // A minimum of 0 lets SetColumnWidth give a column width 0.
    header_->setMinimumSectionSize(0);
    header_->setSectionsMovable(true);
    // With no stretched section, header widths stay exactly those of the column records.
    header_->setStretchLastSection(false);
    header_->setContextMenuPolicy(Qt::CustomContextMenu);
    // A header of our own starts unclickable (only the view's default one is
    // made clickable), and without clicks the header never sorts.
    header_->setSectionsClickable(true);
    // The indicator is cleared before sorting is enabled, because enabling sorting on a QTableView
    // sorts by the indicator's section; the grid therefore starts unsorted.
    header_->setSortIndicator(-1, Qt::AscendingOrder);
    view_->setSortingEnabled(true);
    // Also installs the predicates the header uses for its filter buttons.
    SetFilterButtons(false);

    footer_ = new GridFooter(model_, header_, view_->viewport(), &colors_, this);
    groupBox_ = new GroupByBox(this);
    groupBox_->hide();
    // The box's Ungroup request clears grouping through GroupBy(-1), which shows the grouped
    // column again.
    connect(groupBox_, &GroupByBox::Ungroup, this, [this] { GroupBy(-1); });
    view_->expandGroup = [this](int group, bool expand) { SetGroupExpanded(group, expand); };
    // Watches presses and releases on the header for dragging a column onto the group-by box.
    header_->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(groupBox_);
    layout->addWidget(view_);
    layout->addWidget(footer_);
    // Pushes the default colors into the view's palette.
    SetColors(colors_);
    SetIndicator(true, 5);

    connect(model_, &QAbstractItemModel::modelReset, this, &DataGrid::afterReset);
    connect(model_, &QAbstractItemModel::layoutChanged, this, &DataGrid::afterRowsChanged);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &DataGrid::afterRowsMoved);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &DataGrid::afterRowsMoved);
    connect(model_, &QAbstractItemModel::dataChanged, footer_, &GridFooter::Recompute);
    // A user resize is written into the column record, so later applies keep it. Resizes made by
    // the grid itself (applying_) and sections beyond the column count are not written back.
    connect(header_, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (!applying_ && logical < ColumnCount())
            model_->Column(logical).width = size;
        footer_->update();
    });
    // A column whose moving flag is false snaps back by reversing the move. applying_ is set
    // around the reversal so the resulting sectionMoved does not enter this branch again.
    connect(header_, &QHeaderView::sectionMoved, this, [this](int logical, int from, int to) {
        if (!applying_ && !Column(logical).moving) {
            applying_ = true;
            header_->moveSection(to, from);
            applying_ = false;
        }
        footer_->update();
    });
    // The footer is repainted on horizontal scrolling.
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, footer_, qOverload<>(&QWidget::update));
    connect(header_, &GridHeader::filterButtonClicked, this,
            [this](int column, const QPoint& pos) { showMenu(BuildFilterMenu(column, this), pos); });
    connect(header_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showMenu(BuildColumnChooser(this), header_->mapToGlobal(pos)); });
    // Without a popup menu set, a right click on the cells shows nothing.
    connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (popup_)
            popup_->popup(view_->viewport()->mapToGlobal(pos));
    });
    connect(view_, &QAbstractItemView::doubleClicked, this, &DataGrid::DoubleClicked);
    // Reports the model row, or -1 when the focus is cleared.
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                emit FocusedRowChanged(current.isValid() ? current.row() : -1);
            });
}

DataGrid::~DataGrid() {
    // Stop observing before the children go.
    model_->SetDataSource(nullptr);
}

// ---- columns ----

int DataGrid::AddColumn(GridColumn column) {
    // The model gives the new column's index; applyColumn then gives the header section its width,
    // visibility and resize mode.
    const int at = model_->AddColumn(std::move(column));
    applyColumn(at);
    return at;
}

int DataGrid::ColumnCount() const {
    return model_->ColumnCount();
}

const GridColumn& DataGrid::Column(int column) const {
    return model_->Column(column);
}

int DataGrid::ColumnOfField(const QString& fieldName) const {
    return model_->ColumnOfField(fieldName);
}

// Exact, case-sensitive comparison of header texts; the first match wins.
int DataGrid::ColumnOfCaption(const QString& caption) const {
    for (int c = 0; c < ColumnCount(); ++c)
        if (Column(c).HeaderText() == caption)
            return c;
    return -1;
}

void DataGrid::SetColumnVisible(int column, bool visible) {
    model_->Column(column).visible = visible;
    applyColumn(column);
}

void DataGrid::SetColumnWidth(int column, int width) {
    GridColumn& c = model_->Column(column);
    // The width is floored at the column's minWidth and at 0: a requested 20 with minWidth 40
    // gives 40, and -5 with minWidth 0 gives 0.
    c.width = std::max({width, c.minWidth, 0});
    applyColumn(column);
}

int DataGrid::ColumnWidth(int column) const {
    return Column(column).width;
}

void DataGrid::SetColumnInChooser(int column, bool offered) {
    // Only the flag changes; it takes effect on the next column chooser menu.
    model_->Column(column).inChooser = offered;
}

// Logical column indices in on-screen order, hidden ones included.
QList<int> DataGrid::VisualColumns() const {
    QList<int> columns;
    for (int visual = 0; visual < header_->count(); ++visual)
        columns.append(header_->logicalIndex(visual));
    return columns;
}

void DataGrid::applyColumn(int column) {
    // During BeginUpdate/EndUpdate only the need is recorded; the last EndUpdate applies all
    // columns at once.
    if (Updating()) {
        layoutPending_ = true;
        return;
    }
    const GridColumn& c = Column(column);
    // applying_ keeps the sectionResized handler from writing these sizes back.
    applying_ = true;
    header_->setSectionHidden(column, !c.visible);
    header_->resizeSection(column, c.width);
    // A column without sizing gets a Fixed section, which the user cannot drag.
    header_->setSectionResizeMode(column, c.sizing ? QHeaderView::Interactive : QHeaderView::Fixed);
    applying_ = false;
    finishLayout();
}

void DataGrid::applyAllColumns() {
    applying_ = true;
    for (int c = 0; c < ColumnCount(); ++c) {
        header_->setSectionHidden(c, !Column(c).visible);
        header_->resizeSection(c, Column(c).width);
        header_->setSectionResizeMode(c, Column(c).sizing ? QHeaderView::Interactive : QHeaderView::Fixed);
    }
    applying_ = false;
    finishLayout();
}

// Runs after every apply: clears the pending mark, repaints the footer and emits LaidOut.
void DataGrid::finishLayout() {
    layoutPending_ = false;
    footer_->update();
    emit LaidOut();
}

// ---- data ----

void DataGrid::SetDataSource(DataSource* source) {
    model_->SetDataSource(source);
}

DataSource* DataGrid::Source() const {
    return model_->Source();
}

QTableView* DataGrid::View() const {
    return view_;
}

void DataGrid::afterReset() {
    // A reset may drop the header's section state: the columns hold it.
    if (Updating())
        layoutPending_ = true;
    else
        applyAllColumns();
    footer_->Recompute();
    const ClientDataSet* ds = model_->DataSet();
    if (ds && RowCount() > 0) {
        // Focus goes to the dataset's current row as shown in the model, or to the first row when
        // the dataset has no current row or it does not map to a model row.
        const int row = ds->Row() >= 0 ? model_->ModelRowOf(ds->Row()) : -1;
        SetFocusedRow(row >= 0 ? row : 0);
    }
}

// Row insertions and removals only repaint the header; footer totals follow dataChanged and
// layoutChanged.
void DataGrid::afterRowsMoved() {
    header_->viewport()->update();
}

// layoutChanged covers reordering and refiltering: the totals are recomputed, and the first row is
// focused when the focus was lost.
void DataGrid::afterRowsChanged() {
    footer_->Recompute();
    header_->viewport()->update();
    if (!HasFocusedRow() && RowCount() > 0)
        SetFocusedRow(0);
}

// ---- appearance ----

void DataGrid::SetColors(const GridColors& colors) {
    // AlternateBase carries the group row color that GridView::paintEvent fills header rows with.
    colors_ = colors;
    QPalette p = view_->palette();
    p.setColor(QPalette::Base, colors_.background);
    p.setColor(QPalette::Window, colors_.background);
    p.setColor(QPalette::Text, colors_.text);
    p.setColor(QPalette::Highlight, colors_.selection);
    p.setColor(QPalette::HighlightedText, colors_.selectionText);
    p.setColor(QPalette::Mid, colors_.gridLine);
    p.setColor(QPalette::AlternateBase, colors_.groupRow);
    view_->setPalette(p);
    view_->viewport()->update();
    header_->viewport()->update();
    indicator_->viewport()->update();
    footer_->update();
}

void DataGrid::SetHeaderHeight(int height) {
    header_->setFixedHeight(height);
}

void DataGrid::SetRowHeight(int height) {
    // The row height is floored at 1 pixel.
    indicator_->setDefaultSectionSize(std::max(height, 1));
}

int DataGrid::RowHeight() const {
    return indicator_->defaultSectionSize();
}

void DataGrid::SetIndicator(bool shown, int width) {
    indicator_->SetIndicatorWidth(width);
    indicator_->setVisible(shown);
}

void DataGrid::SetGridLines(bool shown) {
    view_->setShowGrid(shown);
}

// The header gets two predicates: a column shows a button when it allows filtering and is bound to
// a field, and the button shows as active when that field has a value filter. Both read the
// current state each time they are called.
void DataGrid::SetFilterButtons(bool shown) {
    header_->SetFilterButtons(
        shown, [this](int c) { return Column(c).filtering && model_->FieldIndex(c) >= 0; },
        [this](int c) { return model_->Index().HasValueFilter(model_->FieldIndex(c)); });
}

void DataGrid::SetFooterVisible(bool shown) {
    footer_->setVisible(shown);
}

void DataGrid::SetIncrementalSearch(bool on) {
    view_->incrementalSearch = on;
}

void DataGrid::SetPopupMenu(QMenu* menu) {
    popup_ = menu;
}

// ---- footer ----

int DataGrid::AddSummary(FooterSummary summary) {
    return footer_->Add(std::move(summary));
}

QVariant DataGrid::SummaryValue(int summary) const {
    return footer_->Value(summary);
}

QString DataGrid::SummaryText(int summary) const {
    return footer_->Text(summary);
}

// ---- layout ----

void DataGrid::BeginUpdate() {
    // Nestable: only the outermost call stops painting.
    if (updateDepth_++ == 0) {
        view_->setUpdatesEnabled(false);
        footer_->setUpdatesEnabled(false);
    }
}

void DataGrid::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored, and inner ones only lower the depth.
    if (updateDepth_ == 0 || --updateDepth_ > 0)
        return;
    if (layoutPending_)
        applyAllColumns();
    view_->setUpdatesEnabled(true);
    footer_->setUpdatesEnabled(true);
}

// The visible columns' tag values are the weights, and a negative gridWidth means the widget's own
// width. The update bracket lets each SetColumnWidth only mark the layout, which is applied once
// by EndUpdate.
void DataGrid::ApplyWidthRule(int gridWidth) {
    std::vector<int> columns;
    std::vector<int> weights;
    for (int c = 0; c < ColumnCount(); ++c)
        if (Column(c).visible) {
            columns.push_back(c);
            weights.push_back(Column(c).tag);
        }
    const std::vector<int> widths = ProportionalWidths(weights, gridWidth < 0 ? width() : gridWidth);
    // An empty result leaves every width unchanged.
    if (widths.empty())
        return;
    BeginUpdate();
    for (std::size_t i = 0; i < columns.size(); ++i)
        SetColumnWidth(columns[i], widths[i]);
    EndUpdate();
}

void DataGrid::ApplyBestFit() {
    BeginUpdate();
    for (int c = 0; c < ColumnCount(); ++c) {
        if (!Column(c).visible)
            continue;
        const int contents = view_->contentsWidth(c);
        // 16 pixels are added to the caption's hint while filter buttons are shown; minWidth still
        // floors the result in SetColumnWidth.
        const int caption = header_->sectionSizeHint(c) + (header_->FilterButtonsShown() ? 16 : 0);
        SetColumnWidth(c, std::max(contents, caption));
    }
    EndUpdate();
}

// Scales the visible columns, in on-screen order, to the target width. The last column takes
// whatever is left, so the widths add up exactly: widths 100 and 300 with a target of 200 (total
// 400) give 100*200/400 = 50, then 200 - 50 = 150.
void DataGrid::FitColumnsToWidth(int gridWidth) {
    const int target = gridWidth < 0 ? view_->viewport()->width() : gridWidth;
    QList<int> shown;
    long long total = 0;
    for (const int c : VisualColumns())
        if (Column(c).visible) {
            shown.append(c);
            total += Column(c).width;
        }
    // Nothing visible, a zero total or a zero target leaves the widths unchanged, which also
    // avoids dividing by a zero total.
    if (shown.isEmpty() || total <= 0 || target <= 0)
        return;
    BeginUpdate();
    int used = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const int c = shown[i];
        // The product is taken in long long so a wide column times a wide target cannot overflow
        // int.
        const int w = i + 1 < shown.size() ? int(Column(c).width * (long long)target / total) : target - used;
        SetColumnWidth(c, w);
        // used adds the width actually set, after the minWidth floor, so a raised column shrinks
        // the last one's share.
        used += ColumnWidth(c);
    }
    EndUpdate();
}

// ---- grouping ----

void DataGrid::GroupBy(int column) {
    // A column bound to no field cannot be grouped while a dataset is present; -1 ungroups.
    if (column >= 0 && model_->FieldIndex(column) < 0 && model_->DataSet())
        return;
    const int before = model_->GroupColumn();
    if (before == column)
        return;
    BeginUpdate();
    // The previous group column is shown again and the new one hidden, inside one update bracket.
    if (before >= 0)
        SetColumnVisible(before, true);
    model_->SetGroupColumn(column);
    if (column >= 0)
        SetColumnVisible(column, false);
    EndUpdate();
    groupBox_->SetCaption(column >= 0 ? Column(column).HeaderText() : QString());
}

void DataGrid::AddGroupSummary(FooterSummary summary) {
    model_->AddGroupSummary(std::move(summary));
}

// Out-of-range groups read as closed.
bool DataGrid::GroupExpanded(int group) const {
    return group >= 0 && group < GroupCount() && model_->Groups().GroupAt(group).expanded;
}

void DataGrid::SetGroupExpanded(int group, bool expanded) {
    model_->SetGroupExpanded(group, expanded);
}

void DataGrid::ExpandAll() {
    model_->SetAllGroupsExpanded(true);
}

void DataGrid::CollapseAll() {
    model_->SetAllGroupsExpanded(false);
}

void DataGrid::SetGroupByBox(bool shown) {
    groupBox_->setVisible(shown);
}

// A header dragged out of the header and released over the group-by box
// groups by its column; the section goes back where it was.
bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
    // A press records the pressed section and its visual position; a release over the visible
    // group-by box groups by that column. Events are always passed on, so the header still handles
    // every press and release.
    if (watched == header_->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* e = static_cast<QMouseEvent*>(event);
            dragged_ = header_->logicalIndexAt(e->position().toPoint());
            draggedVisual_ = dragged_ >= 0 ? header_->visualIndex(dragged_) : -1;
        } else if (event->type() == QEvent::MouseButtonRelease && dragged_ >= 0) {
            const auto* e = static_cast<QMouseEvent*>(event);
            const int column = dragged_;
            const int visual = draggedVisual_;
            // Any release ends the drag record, whether or not it lands on the box.
            dragged_ = -1;
            if (groupBox_->isVisible() &&
                groupBox_->rect().contains(groupBox_->mapFromGlobal(e->globalPosition().toPoint()))) {
                // Deferred so the header finishes its own handling of the release first. Then a
                // section the drag moved is put back at its recorded position, under applying_,
                // before grouping.
                QTimer::singleShot(0, this, [this, column, visual] {
                    const int now = header_->visualIndex(column);
                    if (now != visual && visual >= 0) {
                        applying_ = true;
                        header_->moveSection(now, visual);
                        applying_ = false;
                    }
                    GroupBy(column);
                });
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Resized is emitted after the base class has handled the new size.
void DataGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit Resized();
}

// ---- sort and filters ----

void DataGrid::SetHeaderSorting(bool on) {
    // Turning sorting off first clears any sort.
    if (!on)
        SortBy(-1, Qt::AscendingOrder);
    view_->setSortingEnabled(on);
    header_->setSortIndicatorShown(on);
    // Filter buttons and the column chooser still need header clicks.
    header_->setSectionsClickable(true);
}

bool DataGrid::HeaderSorting() const {
    return view_->isSortingEnabled();
}

// Columns bound to no field cannot be sorted.
void DataGrid::SortBy(int column, Qt::SortOrder order) {
    if (column >= 0 && model_->FieldIndex(column) < 0)
        return;
    header_->setSortIndicator(column, order);
    // The model is sorted again only when the index's sort field or order differs, so repeating
    // the same sort costs nothing.
    if (model_->Index().SortColumn() != model_->FieldIndex(column) || model_->Index().SortOrder() != order)
        model_->SortByColumn(column, order);
}

void DataGrid::SetColumnFilter(int column, const QList<QVariant>& values) {
    model_->SetValueFilter(column, values);
}

QList<QVariant> DataGrid::ColumnFilter(int column) const {
    const int field = model_->FieldIndex(column);
    // Columns bound to no field have no filter.
    return field < 0 ? QList<QVariant>() : model_->Index().ValueFilter(field);
}

void DataGrid::SetFindText(const QString& text, int column) {
    model_->SetFindText(text, column);
}

void DataGrid::ClearFilters() {
    model_->ClearFilters();
}

int DataGrid::RowCount() const {
    return model_->rowCount();
}

// ---- focused row ----

int DataGrid::FocusedRow() const {
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void DataGrid::SetFocusedRow(int gridRow) {
    // Rows out of range are ignored.
    if (gridRow < 0 || gridRow >= RowCount())
        return;
    // The focused column is kept; without one, the leftmost column on screen is used, and index 0
    // when the header reports none.
    const int column = view_->currentIndex().isValid() ? view_->currentIndex().column()
                                                       : std::max(0, header_->logicalIndex(0));
    view_->setCurrentIndex(model_->index(gridRow, column));
}

int DataGrid::FocusedColumn() const {
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? current.column() : -1;
}

int DataGrid::DataRow(int gridRow) const {
    // -1 for grid rows out of range.
    return gridRow >= 0 && gridRow < RowCount() ? model_->DataRowAt(gridRow) : -1;
}

// Reads the field in the focused data row straight from the dataset's table, not through Field.
// Returns an invalid QVariant without a dataset or without a focused row; an unknown field throws
// DataSetError.
QVariant DataGrid::FocusedValue(const QString& fieldName) const {
    const ClientDataSet* ds = model_->DataSet();
    if (!ds)
        return {};
    const int field = ds->FindField(fieldName);
    if (field < 0)
        throw DataSetError(QStringLiteral("Field '%1' not found").arg(fieldName).toStdString());
    const int row = DataRow(FocusedRow());
    return row < 0 ? QVariant() : ds->Data().column(field).valueAt(row);
}

// Moves the dataset's cursor to the first row whose keyField equals the focused row's value.
// Returns false without an active dataset or a focused row, and otherwise Locate's result.
bool DataGrid::LocateFocused(const QString& keyField) {
    ClientDataSet* ds = Source() ? Source()->DataSet() : nullptr;
    if (!ds || !ds->Active() || !HasFocusedRow())
        return false;
    return ds->Locate(keyField, FocusedValue(keyField));
}

// ---- menus ----

QList<int> DataGrid::ChooserColumns() const {
    // The offered columns, in on-screen order.
    QList<int> columns;
    for (const int c : VisualColumns())
        if (Column(c).inChooser)
            columns.append(c);
    return columns;
}

// One checkable entry per offered column, checked when it is visible; toggling shows or hides the
// column.
QMenu* DataGrid::BuildColumnChooser(QWidget* parent) {
    auto* menu = new QMenu(parent);
    for (const int c : ChooserColumns()) {
        QAction* action = menu->addAction(Column(c).HeaderText());
        action->setCheckable(true);
        action->setChecked(Column(c).visible);
        connect(action, &QAction::toggled, this, [this, c](bool on) { SetColumnVisible(c, on); });
    }
    return menu;
}

QMenu* DataGrid::BuildFilterMenu(int column, QWidget* parent) {
    auto* menu = new QMenu(parent);
    // The first entry clears the column's filter by setting an empty value list.
    connect(menu->addAction(QStringLiteral("(Tümü)")), &QAction::triggered, this,
            [this, column] { SetColumnFilter(column, {}); });
    const int field = model_->FieldIndex(column);
    if (field < 0)
        return menu;
    constexpr int kMaxValues = 1000;
    bool truncated = false;
    // At most kMaxValues distinct values are listed; truncated reports whether more exist.
    const QList<QVariant> values = model_->Index().DistinctValues(field, kMaxValues, &truncated);
    const QList<QVariant> current = ColumnFilter(column);
    const GridColumn& gc = Column(column);
    for (const QVariant& value : values) {
        QString text = value.isValid() ? model_->ValueText(column, value) : QStringLiteral("(Boş)");
        // For icon columns, an image item whose value matches as text and that has a caption
        // supplies the entry's text.
        if (gc.kind == CellKind::Icon)
            for (const ImageItem& item : gc.items)
                if (item.value.toString() == value.toString() && !item.text.isEmpty())
                    text = item.text;
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        action->setChecked(current.contains(value));
        // Reads the filter again when the entry is toggled, so changes made meanwhile are kept;
        // removing before re-adding keeps a value from being listed twice.
        connect(action, &QAction::toggled, this, [this, column, value](bool on) {
            QList<QVariant> list = ColumnFilter(column);
            list.removeAll(value);
            if (on)
                list.append(value);
            SetColumnFilter(column, list);
        });
    }
    // A disabled final entry shows that the list was cut short.
    if (truncated)
        menu->addAction(QStringLiteral("…"))->setEnabled(false);
    return menu;
}

void DataGrid::showMenu(QMenu* menu, const QPoint& globalPos) {
    // Menus are built anew for each opening and deleted when closed, so repeated openings do not
    // pile up menus.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

} // namespace nervalo
