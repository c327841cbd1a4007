/*
 * Builds one nine-column table that holds every column type over three rows, with nulls, extreme
 * integers, Turkish and control-character text and raw binary. It also gives a comparison that
 * names the first shape, column or cell where two tables differ. The codec tests round-trip the
 * sample and expect an empty difference.
 */
#pragma once
// A small table with every column type, nulls and Turkish text, and a cell by
// cell comparison, for the codec tests of both layers.
#include "codec/Table.h"
#include <QString>

namespace nervalo::testing {

inline Table SampleTable() {
    Table t;
    t.addColumn(QStringLiteral("STOKNO"), ColumnType::Int);
    t.addColumn(QStringLiteral("FIYAT"), ColumnType::Float);
    t.addColumn(QStringLiteral("TUTAR"), ColumnType::Currency);
    t.addColumn(QStringLiteral("ADI"), ColumnType::Text);
    t.addColumn(QStringLiteral("ACIKLAMA"), ColumnType::Memo);
    t.addColumn(QStringLiteral("TARIH"), ColumnType::Date);
    t.addColumn(QStringLiteral("ZAMAN"), ColumnType::DateTime);
    t.addColumn(QStringLiteral("AKTIF"), ColumnType::Bool);
    t.addColumn(QStringLiteral("RESIM"), ColumnType::Blob);
    // Row 1's name is empty text, not null. Row 2 mixes a quote, a backslash, a tab, a newline and
    // a control byte, so any escaping gets exercised.
    const char* names[] = {"YAĞ FİLTRESİ", "", "quote \" back\\slash\ttab\nline \x01"};
    for (int r = 0; r < 3; ++r) {
        // Row 2 gets the smallest 32-bit int, written as -2147483647 - 1 because 2147483648 on its
        // own does not fit in int before negation. Rows 0 and 1 get 0 and 1000.
        t.column(0).appendInt(r == 2 ? -2147483647 - 1 : r * 1000);
        r == 1 ? t.column(1).appendNull() : t.column(1).appendDouble(1234.5678 * (r + 1));
        t.column(2).appendDouble(0.1 + r);
        t.column(3).appendBytes(names[r]);
        r == 0 ? t.column(4).appendNull() : t.column(4).appendBytes("çok satırlı\nmetin");
        t.column(5).appendDouble(46000 + r);
        t.column(6).appendDouble(46000.5 + r);
        t.column(7).appendBool(r % 2 == 0);
        // The blob is given an explicit length of 4 because it holds a zero byte that would
        // otherwise end the literal.
        r == 2 ? t.column(8).appendNull() : t.column(8).appendBytes(std::string_view("\xff\xd8\x00\x01", 4));
    }
    return t;
}

// Empty when equal, else the first difference.
inline QString TableDifference(const Table& a, const Table& b) {
    // Shape is checked first so the loops below can index both tables with the same bounds.
    if (a.columnCount() != b.columnCount() || a.rowCount() != b.rowCount())
        return QStringLiteral("shape %1x%2 vs %3x%4")
            .arg(a.rowCount())
            .arg(a.columnCount())
            .arg(b.rowCount())
            .arg(b.columnCount());
    for (int c = 0; c < a.columnCount(); ++c) {
        const Column &x = a.column(c), &y = b.column(c);
        if (x.name() != y.name() || x.type() != y.type())
            return QStringLiteral("column %1: %2 vs %3").arg(c).arg(x.name(), y.name());
        // A cell differs when only one side is null or the values differ. The message gives the
        // row, the column name and both values as text.
        for (int r = 0; r < a.rowCount(); ++r)
            if (x.isNull(r) != y.isNull(r) || x.valueAt(r) != y.valueAt(r))
                return QStringLiteral("cell %1,%2: %3 vs %4")
                    .arg(r)
                    .arg(x.name(), x.valueAt(r).toString(), y.valueAt(r).toString());
    }
    // An empty QString means equal, which is what the tests compare against QString().
    return {};
}

} // namespace nervalo::testing
