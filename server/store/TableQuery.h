#pragma once
// Builds wire tables straight from query rows: a column list names each
// column, its wire type and the SQL expression that yields it.
#include "codec/Table.h"
#include <QSqlQuery>
#include <span>

namespace nervalo {

struct ColumnDef {
    const char* name; // wire column name, e.g. "STOK_STOKNO"
    ColumnType type;
    const char* expr; // SQL expression in the SELECT list
};

// "expr, expr, …" for the SELECT list, in the order of `defs`.
QString SelectList(std::span<const ColumnDef> defs);

// Adds one column per def to `table`.
void AddColumns(Table& table, std::span<const ColumnDef> defs);

// Appends the current row of `q` to the columns first..first+defs.size() of
// `table`; SQL NULL becomes a null cell.
void AppendRow(Table& table, int first, const QSqlQuery& q, std::span<const ColumnDef> defs);

} // namespace nervalo
