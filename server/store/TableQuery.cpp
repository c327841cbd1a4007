/*
 * Turns SQL result rows into wire Table columns, driven by one ColumnDef array. SelectList builds
 * the SELECT list from the same defs that AddColumns turns into columns, so result position i
 * always lands in table column first + i. Callers must therefore select SelectList(defs) with the
 * very defs they pass on. The two AppendRow overloads, one for a raw SQLite statement and one for
 * QSqlQuery, both turn NULL into a null cell and Clock defs into "HH:MM" text. Otherwise they
 * convert by the column's storage kind. QueryTable joins these steps: columns first, then one
 * AppendRow per row.
 */
#include "TableQuery.h"
#include <QStringList>
#include <cmath>
#include <sqlite3.h>

namespace nervalo {

QString SelectList(std::span<const ColumnDef> defs) {
    QStringList parts;
    for (const ColumnDef& d : defs)
        parts << QString::fromUtf8(d.expr);
    return parts.join(QStringLiteral(", "));
}

void AddColumns(Table& table, std::span<const ColumnDef> defs) {
    for (const ColumnDef& d : defs)
        table.addColumn(QString::fromUtf8(d.name), d.type);
}

void AppendText(Column& column, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    column.appendBytes(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

namespace {
void AppendClock(Column& column, double day) {
    const int minutes = static_cast<int>(std::lround((day - std::floor(day)) * 1440)) % 1440;
    AppendText(column, QStringLiteral("%1:%2")
                           .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                           .arg(minutes % 60, 2, 10, QLatin1Char('0')));
}
} // namespace

// Reads cells by result index i but writes them to table column first + i. Columns before `first`
// are left for the caller to fill, and the row must have at least defs.size() result columns.
void AppendRow(Table& table, int first, sqlite3_stmt* row, std::span<const ColumnDef> defs) {
    for (int i = 0; i < static_cast<int>(defs.size()); ++i) {
        Column& column = table.column(first + i);
        const int kind = sqlite3_column_type(row, i);
        if (kind == SQLITE_NULL) {
            column.appendNull();
            continue;
        }
        // A Clock def is written as text whatever the column's storage, so its column must be a
        // text column.
        if (defs[i].conv == Conv::Clock) {
            AppendClock(column, sqlite3_column_double(row, i));
            continue;
        }
        switch (column.storage()) {
        case Storage::Int32:
            // Whole numbers as stored; a fraction rounds as the driver's
            // conversion did.
            column.appendInt(kind == SQLITE_FLOAT
                                 ? static_cast<std::int32_t>(std::lround(sqlite3_column_double(row, i)))
                                 : sqlite3_column_int(row, i));
            break;
        case Storage::Float64: {
            const double v = sqlite3_column_double(row, i);
            // A Date keeps only its whole days: 45000.75 becomes 45000.
            column.appendDouble(column.type() == ColumnType::Date ? std::floor(v) : v);
            break;
        }
        case Storage::Byte:
            column.appendBool(kind == SQLITE_FLOAT ? std::lround(sqlite3_column_double(row, i)) != 0
                                                   : sqlite3_column_int64(row, i) != 0);
            break;
        case Storage::Bytes: {
            // The pointer is fetched before sqlite3_column_bytes, as SQLite requires, so the
            // length matches the form just read. A zero-length value can yield a null pointer,
            // which is replaced by "" with size 0.
            const auto* bytes = kind == SQLITE_BLOB
                                    ? static_cast<const char*>(sqlite3_column_blob(row, i))
                                    : reinterpret_cast<const char*>(sqlite3_column_text(row, i));
            column.appendBytes(
                std::string_view(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(row, i))));
            break;
        }
        }
    }
}

void AppendRow(Table& table, int first, const QSqlQuery& q, std::span<const ColumnDef> defs) {
    for (int i = 0; i < static_cast<int>(defs.size()); ++i) {
        Column& column = table.column(first + i);
        const QVariant v = q.value(i);
        if (v.isNull()) {
            column.appendNull();
            continue;
        }
        if (defs[i].conv == Conv::Clock) {
            AppendClock(column, v.toDouble());
            continue;
        }
        switch (column.storage()) {
        case Storage::Int32:
            column.appendInt(v.toInt());
            break;
        case Storage::Float64:
            column.appendDouble(column.type() == ColumnType::Date ? std::floor(v.toDouble()) : v.toDouble());
            break;
        case Storage::Byte:
            column.appendBool(v.toInt() != 0);
            break;
        case Storage::Bytes:
            // A byte-array value is copied raw; every other type goes through QString and is
            // stored as UTF-8.
            if (v.typeId() == QMetaType::QByteArray) {
                const QByteArray bytes = v.toByteArray();
                column.appendBytes(
                    std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
            } else {
                AppendText(column, v.toString());
            }
            break;
        }
    }
}

Table QueryTable(QSqlQuery& q, std::span<const ColumnDef> defs) {
    Table table;
    AddColumns(table, defs);
    while (q.next())
        AppendRow(table, 0, q, defs);
    return table;
}

} // namespace nervalo
