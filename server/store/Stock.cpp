#include "Stock.h"
#include "Database.h"
#include "TableQuery.h"

namespace nervalo {

namespace {
using CT = ColumnType;

const ColumnDef kItemColumns[] = {
    {"STOK_STOKNO", CT::Int, "stokno"},
    {"BARKOD", CT::Text, "barkod"},
    {"ADI", CT::Text, "adi"},
    {"DIGERADI", CT::Text, "digeradi"},
    {"OEM1", CT::Text, "oem1"},
    {"OEM2", CT::Text, "oem2"},
    {"OEM3", CT::Text, "oem3"},
    {"OEM4", CT::Text, "oem4"},
    {"OEMNO", CT::Text, "oemno"},
    {"FINISHKOD", CT::Text, "finishkod"},
    {"URETICIKODU", CT::Text, "ureticikodu"},
    {"BARKOD_BARKODNO", CT::Text, "barkodno"},
    {"DPKOD", CT::Text, "dpkod"},
    {"PKOD", CT::Text, "pkod"},
    {"BIRIM", CT::Text, "birim"},
    {"MARKA", CT::Text, "marka"},
    {"MODEL", CT::Text, "model"},
    {"ANAGRUP", CT::Text, "anagrup"},
    {"OZELKOD", CT::Text, "ozelkod"},
    {"DURUM", CT::Int, "durum"},
    {"RESIM", CT::Int, "resim"},
    {"Y", CT::Int, "yeni"},
    {"K", CT::Int, "kampanya"},
    {"KALAN", CT::Float, "kalan"},
    {"ALINANSIPARIS", CT::Float, "alinansiparis"},
    {"VERILENSIPARIS", CT::Float, "verilensiparis"},
    {"KDV", CT::Int, "kdv"},
    {"FIYAT", CT::Float, "listefiyat"},
    {"LISTEFIYAT1", CT::Float, "listefiyat"},
    {"KAMPFIYAT", CT::Float, "kampfiyat"},
};

int ColumnIndex(const char* name) {
    for (int i = 0; i < static_cast<int>(std::size(kItemColumns)); ++i)
        if (qstrcmp(kItemColumns[i].name, name) == 0)
            return i;
    return -1;
}

// LIKE treats % and _ as wildcards; a searched code may contain both.
QString LikePattern(const QString& word) {
    QString escaped = word;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// IND1..IND4, INDIRIMYAZI, NETFIYAT and KDVDAHIL of one row, from columns
// `first` on; the list price and VAT rate are already in the row.
void AppendPrices(Table& table, int first, int row, const DiscountRates& rates) {
    static const int fiyat = ColumnIndex("FIYAT");
    static const int kdv = ColumnIndex("KDV");
    for (int i = 0; i < 4; ++i)
        table.column(first + i).appendDouble(rates[i]);
    const QByteArray text = DiscountText(rates).toUtf8();
    table.column(first + 4).appendBytes(
        std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    const double net = NetPrice(table.column(fiyat).doubleAt(row), rates);
    table.column(first + 5).appendDouble(net);
    table.column(first + 6).appendDouble(Round2(net * (1.0 + table.column(kdv).intAt(row) / 100.0)));
}
} // namespace

Table SearchStock(const QStringList& foldedWords, const DiscountRates& rates, int limit) {
    QString sql = QStringLiteral("SELECT %1 FROM stok WHERE 1 = 1").arg(SelectList(kItemColumns));
    QVariantList binds;
    for (const QString& word : foldedWords) {
        sql += QStringLiteral(" AND arama LIKE ? ESCAPE '\\'");
        binds << LikePattern(word);
    }
    sql += QStringLiteral(" ORDER BY barkod, stokno LIMIT ?");
    binds << limit;

    Table table;
    AddColumns(table, kItemColumns);
    const int first = table.columnCount();
    for (const char* name : {"IND1", "IND2", "IND3", "IND4"})
        table.addColumn(QLatin1String(name), CT::Float);
    table.addColumn(QStringLiteral("INDIRIMYAZI"), CT::Text);
    table.addColumn(QStringLiteral("NETFIYAT"), CT::Float);
    table.addColumn(QStringLiteral("KDVDAHIL"), CT::Float);

    QSqlQuery q = Run(sql, binds);
    for (int row = 0; q.next(); ++row) {
        AppendRow(table, 0, q, kItemColumns);
        AppendPrices(table, first, row, rates);
    }
    return table;
}

bool StockExists(int stokno) {
    return RunScalar(QStringLiteral("SELECT 1 FROM stok WHERE stokno = ?"), {stokno}).isValid();
}

} // namespace nervalo
