#pragma once
// Footer summaries of a DataGrid: a count of the rows, or the sum or average
// of a field over the rows the grid shows (after its filters), each placed
// under a grid column or bound to none (those line up at the footer's right
// end). Nulls are skipped by sums and averages; an average of no values is
// empty. Values are recomputed whenever the grid's rows change (load,
// filter, edit of a row).
#include "kit/GridStyle.h"
#include <QVariant>
#include <QWidget>
#include <vector>

class QHeaderView;

namespace nervalo {

class ClientDataSet;
class DataGridModel;

enum class SummaryKind { Count, Sum, Average };

struct FooterSummary {
    SummaryKind kind = SummaryKind::Count;
    QString fieldName; // summed or averaged field (unused by Count)
    int column = -1;   // the grid column it shows under; -1: none
    // Picture format of the value ("#,###,##0.00"); empty: the field's
    // display format, else a plain number.
    QString format;
};

// The value of a summary over the model's rows: Count an int, Sum a double
// (0 for no rows), Average a double or invalid when no value is summed.
// A field the dataset lacks sums to invalid.
QVariant SummaryValue(const DataGridModel& model, const FooterSummary& summary);

// A summary value as the footer writes it: the summary's format, else the
// field's display format (`dataSet` may be null), else a plain number.
QString SummaryText(const FooterSummary& summary, const QVariant& value, const ClientDataSet* dataSet);

class GridFooter final : public QWidget {
    Q_OBJECT
public:
    GridFooter(const DataGridModel* model, const QHeaderView* header, const QWidget* viewport,
               const GridColors* colors, QWidget* parent = nullptr);

    int Add(FooterSummary summary);
    int Count() const { return int(summaries_.size()); }
    const FooterSummary& Summary(int i) const { return summaries_.at(std::size_t(i)); }
    QVariant Value(int i) const { return values_.at(std::size_t(i)); }
    QString Text(int i) const;
    // Computes every value again and repaints.
    void Recompute();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const DataGridModel* model_;
    const QHeaderView* header_;
    const QWidget* viewport_;
    const GridColors* colors_;
    std::vector<FooterSummary> summaries_;
    std::vector<QVariant> values_;
};

} // namespace nervalo
