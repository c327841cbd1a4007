#pragma once
// A small stock-like table for the grid tests: an int key, a Turkish text
// with a null, a price with a null and a tie, and a state for icon cells.
#include "codec/Table.h"
#include <optional>
#include <vector>

namespace nervalo::testing {

struct StockRow {
    int stokNo;
    const char* adi; // nullptr: null
    std::optional<double> fiyat;
    int durum;
};

inline const std::vector<StockRow>& StockRows() {
    static const std::vector<StockRow> rows = {
        {10, "YAĞ FİLTRESİ", 12.5, 1}, {3, "balata", std::nullopt, 0}, {7, "İç Ayna", 100.25, 5},
        {1, "ışık", 7.0, 2},           {5, "Çamurluk", 12.5, 3},       {8, nullptr, -4.0, 4},
    };
    return rows;
}

inline Table StockTable() {
    Table t;
    t.addColumn(QStringLiteral("STOK_STOKNO"), ColumnType::Int);
    t.addColumn(QStringLiteral("ADI"), ColumnType::Text);
    t.addColumn(QStringLiteral("FIYAT"), ColumnType::Float);
    t.addColumn(QStringLiteral("DURUM"), ColumnType::Int);
    for (const StockRow& r : StockRows()) {
        t.column(0).appendInt(r.stokNo);
        r.adi ? t.column(1).appendBytes(r.adi) : t.column(1).appendNull();
        r.fiyat ? t.column(2).appendDouble(*r.fiyat) : t.column(2).appendNull();
        t.column(3).appendInt(r.durum);
    }
    return t;
}

} // namespace nervalo::testing
