#pragma once
// Builds wire tables straight from query rows: a column list names each
// column, its wire type and the SQL expression that yields it.
#include "codec/Table.h"
#include <QSqlQuery>
#include <span>

struct sqlite3_stmt;

namespace nervalo {

// How a value read from SQL becomes the cell. Kept out of SQL because the
// two database kinds have no date functions in common.
enum class Conv {
    None,
    Clock, // a day count (Double) → its time of day as "HH:MM" text
};

struct ColumnDef {
    const char* name; // wire column name, e.g. "STOK_STOKNO"
    ColumnType type;
    const char* expr; // SQL expression in the SELECT list
    Conv conv = Conv::None;
};

// "expr, expr, …" for the SELECT list, in the order of `defs`.
QString SelectList(std::span<const ColumnDef> defs);

// Adds one column per def to `table`.
void AddColumns(Table& table, std::span<const ColumnDef> defs);

// Appends the current row of `q` to the columns first..first+defs.size() of
// `table`; SQL NULL becomes a null cell,
// a Date column keeps whole days only.
void AppendRow(Table& table, int first, const QSqlQuery& q, std::span<const ColumnDef> defs);

// The same for the current row of a SQLite statement read through its own
// API (see SqliteRows).
void AppendRow(Table& table, int first, sqlite3_stmt* row, std::span<const ColumnDef> defs);

// A table with `defs` as columns and every row of `q` (which selects
// SelectList(defs)).
Table QueryTable(QSqlQuery& q, std::span<const ColumnDef> defs);

// Appends text to a Text or Memo column.
void AppendText(Column& column, const QString& text);

} // namespace nervalo
