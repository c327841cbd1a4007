#pragma once
// A forward-only reader over a table result: positioned before the first
// row; Next moves on and answers false past the end.
#include "codec/Table.h"
#include <QVariant>

namespace nervalo {

class TableReader final {
public:
    explicit TableReader(Table table) : table_(std::move(table)) {}

    bool Next() { return ++row_ < table_.rowCount(); }
    int ColumnCount() const { return table_.columnCount(); }
    QString ColumnName(int column) const { return table_.column(column).name(); }
    int ColumnIndex(QStringView name) const { return table_.indexOf(name); } // -1 when absent
    // The current row's value (null → invalid QVariant). Only after Next answered true.
    QVariant Value(int column) const { return table_.column(column).valueAt(row_); }
    int Row() const { return row_; }
    const Table& table() const { return table_; }

private:
    Table table_;
    int row_ = -1;
};

} // namespace nervalo
