#pragma once
// The strip above a DataGrid where the user drops a column header to group
// the rows by that column. Empty it asks for a header; grouped it shows the
// column's caption and a button that ends the grouping.
#include <QFrame>

class QLabel;
class QToolButton;

namespace nervalo {

class GroupByBox final : public QFrame {
    Q_OBJECT
public:
    explicit GroupByBox(QWidget* parent = nullptr);
    // The caption of the group column; empty: not grouped.
    void SetCaption(const QString& caption);
    QString Caption() const { return caption_; }

signals:
    void Ungroup();

private:
    QString caption_;
    QLabel* text_;
    QToolButton* clear_;
};

inline const QString kGroupByPrompt =
    QStringLiteral("Gruplamak istediğiniz kolonun başlığını buraya sürükleyin");

} // namespace nervalo
