/*
 * Computes footer summaries over the rows the model's grid index shows and draws them. Values are
 * cached per summary: Add fills one, and only Recompute refreshes them all. Painting places each
 * cell at its header section's position, so it follows column widths and scrolling. Summaries
 * without a valid column are placed from the footer's right edge.
 */
#include "kit/GridFooter.h"
#include "kit/DataGridModel.h"
#include <QHeaderView>
#include <QPainter>

namespace nervalo {

QVariant SummaryValue(const DataGridModel& model, const FooterSummary& summary) {
    const GridIndex& index = model.Index();
    if (summary.kind == SummaryKind::Count)
        return index.Count();
    const ClientDataSet* ds = model.DataSet();
    const int field = ds ? ds->FindField(summary.fieldName) : -1;
    if (field < 0)
        return {};
    const Column& column = ds->Data().column(field);
    double sum = 0;
    int values = 0;
    // Only rows the index shows are walked, and nulls are skipped, so the average of 1, null and 3
    // is 2 over two values.
    for (int g = 0, n = index.Count(); g < n; ++g) {
        const int r = index.DataRow(g);
        if (column.isNull(r))
            continue;
        sum += column.numberAt(r);
        ++values;
    }
    if (summary.kind == SummaryKind::Sum)
        return sum;
    // With no non-null value the average is invalid, which SummaryText writes as empty.
    return values ? QVariant(sum / values) : QVariant();
}

GridFooter::GridFooter(const DataGridModel* model, const QHeaderView* header, const QWidget* viewport,
                       const GridColors* colors, QWidget* parent)
    : QWidget(parent), model_(model), header_(header), viewport_(viewport), colors_(colors) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int GridFooter::Add(FooterSummary summary) {
    summaries_.push_back(std::move(summary));
    // The value reflects the model's rows at this moment; later changes need Recompute.
    values_.push_back(SummaryValue(*model_, summaries_.back()));
    update();
    return Count() - 1;
}

void GridFooter::Recompute() {
    for (std::size_t i = 0; i < summaries_.size(); ++i)
        values_[i] = SummaryValue(*model_, summaries_[i]);
    update();
}

QString SummaryText(const FooterSummary& s, const QVariant& v, const ClientDataSet* ds) {
    if (!v.isValid())
        return {};
    QString format = s.format;
    // A count never borrows a field's display format.
    if (format.isEmpty() && s.kind != SummaryKind::Count && ds) {
        const int field = ds->FindField(s.fieldName);
        if (field >= 0)
            format = ds->displayFormat(field);
    }
    if (!format.isEmpty())
        return FormatFloat(format, v.toDouble(), QLocale());
    return s.kind == SummaryKind::Count ? QString::number(v.toInt()) : QString::number(v.toDouble(), 'g', 15);
}

QString GridFooter::Text(int i) const {
    return SummaryText(Summary(i), Value(i), model_->DataSet());
}

QSize GridFooter::sizeHint() const {
    return {100, fontMetrics().height() + 10};
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colors_->footer);
    painter.setPen(colors_->text);
    // Column cells line up with the view's columns as scrolled.
    const int offset = viewport_->mapTo(parentWidget(), QPoint(0, 0)).x() - geometry().x();
    int freeRight = width() - 4;
    // Walking from the last summary fills free space right to left, so unplaced summaries read in
    // their added order from left to right.
    for (int i = Count() - 1; i >= 0; --i) {
        const FooterSummary& s = Summary(i);
        const QString text = Text(i);
        if (s.column < 0 || s.column >= header_->count()) {
            const int w = fontMetrics().horizontalAdvance(text) + 12;
            painter.drawText(QRect(freeRight - w, 0, w, height()), Qt::AlignCenter, text);
            freeRight -= w;
            continue;
        }
        // A summary under a hidden column is not drawn.
        if (header_->isSectionHidden(s.column))
            continue;
        const QRect cell(offset + header_->sectionViewportPosition(s.column), 2,
                         header_->sectionSize(s.column), height() - 4);
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, text);
    }
}

} // namespace nervalo
