#include "Stock.h"
#include "Database.h"
#include "TableQuery.h"

namespace nervalo {

namespace {
using CT = ColumnType;

// FIYAT comes last: AppendPrices reads it from there.
const ColumnDef kItemColumns[] = {
    {"STOK_STOKNO", CT::Int, "s.stokno"},
    {"BARKOD", CT::Text, "s.barkod"},
    {"ADI", CT::Text, "s.adi"},
    {"DIGERADI", CT::Text, "s.digeradi"},
    {"OEM1", CT::Text, "s.oem1"},
    {"OEM2", CT::Text, "s.oem2"},
    {"OEM3", CT::Text, "s.oem3"},
    {"OEM4", CT::Text, "s.oem4"},
    {"OEMNO", CT::Text, "s.oemno"},
    {"FINISHKOD", CT::Text, "s.finishkod"},
    {"URETICIKODU", CT::Text, "s.ureticikodu"},
    {"BARKOD_BARKODNO", CT::Text, "s.barkodno"},
    {"DPKOD", CT::Text, "s.dpkod"},
    {"PKOD", CT::Text, "s.pkod"},
    {"BIRIM", CT::Text, "s.birim"},
    {"MARKA", CT::Text, "s.marka"},
    {"MODEL", CT::Text, "s.model"},
    {"ANAGRUP", CT::Text, "s.anagrup"},
    {"OZELKOD", CT::Text, "s.ozelkod"},
    {"DURUM", CT::Int, "s.durum"},
    {"RESIM", CT::Int, "s.resim"},
    {"Y", CT::Int, "s.yeni"},
    {"K", CT::Int, "s.kampanya"},
    {"KALAN", CT::Float, "s.kalan"},
    {"ALINANSIPARIS", CT::Float, "s.alinansiparis"},
    {"VERILENSIPARIS", CT::Float, "s.verilensiparis"},
    {"KDV", CT::Int, "s.kdv"},
    {"FIYAT", CT::Float,
     "CASE WHEN s.kampanya = 1 AND s.kampfiyat > 0 THEN s.kampfiyat ELSE s.listefiyat END"},
    {"LISTEFIYAT1", CT::Float, "s.listefiyat"},
    {"KAMPFIYAT", CT::Float, "s.kampfiyat"},
};
constexpr int kFiyat = 27;
constexpr int kListe = 28;
constexpr int kKdv = 26;

// LIKE treats % and _ as wildcards; a searched code may contain both.
QString LikePattern(const QString& word) {
    QString escaped = word;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QString Phrase(const QString& text) {
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// A two-letter word is inside a trigram of the index wherever it stands in a
// text of three letters or more: the trigrams that hold it with any
// neighbour before or after. The neighbours tried are the characters of
// folded text outside lower-case letters (the index ignores case anyway):
// blank, digits, upper-case letters and punctuation.
QString ShortWordGroup(const QString& word) {
    QStringList phrases;
    for (char16_t c = 0x20; c < 0x7f; ++c) {
        if (c >= u'a' && c <= u'z')
            continue;
        phrases << Phrase(word + QChar(c)) << Phrase(QChar(c) + word);
    }
    return QLatin1Char('(') + phrases.join(QLatin1String(" OR ")) + QLatin1Char(')');
}

// Each word of three letters or more as a phrase of the trigram index, each
// two-letter word as the group of trigrams that hold it; one-letter words
// narrow nothing and stay out. Empty when no word fits.
QString MatchExpression(const QStringList& words) {
    QStringList parts;
    for (const QString& w : words) {
        if (w.size() >= 3)
            parts << Phrase(w);
        else if (w.size() == 2)
            parts << ShortWordGroup(w);
    }
    return parts.join(QLatin1String(" AND "));
}

Table EmptyItemTable(ItemList list) {
    Table table;
    AddColumns(table, kItemColumns);
    for (const char* name : {"IND1", "IND2", "IND3", "IND4"})
        table.addColumn(QLatin1String(name), CT::Float);
    table.addColumn(QStringLiteral("INDIRIMYAZI"), CT::Text);
    table.addColumn(QStringLiteral("NETFIYAT"), CT::Float);
    table.addColumn(QStringLiteral("KDVDAHIL"), CT::Float);
    if (list != ItemList::Search)
        table.addColumn(QStringLiteral("INDIRIM"), CT::Float);
    if (list == ItemList::Campaign)
        table.addColumn(QStringLiteral("ESKIFIYAT"), CT::Float);
    return table;
}

// The columns after the item's own for one row; `rateText` is
// DiscountText(rates), the same for every row.
void AppendPrices(Table& table, ItemList list, int row, const DiscountRates& rates, const QString& rateText) {
    int c = static_cast<int>(std::size(kItemColumns));
    for (const double rate : rates)
        table.column(c++).appendDouble(rate);
    AppendText(table.column(c++), rateText);
    const double price = table.column(kFiyat).doubleAt(row);
    const double net = NetPrice(price, rates);
    table.column(c++).appendDouble(net);
    table.column(c++).appendDouble(Round2(net * (1.0 + table.column(kKdv).intAt(row) / 100.0)));
    if (list == ItemList::Search)
        return;
    const double list_price = table.column(kListe).doubleAt(row);
    table.column(c++).appendDouble(list_price > 0 ? Round2((1.0 - net / list_price) * 100.0) : 0.0);
    if (list == ItemList::Campaign)
        table.column(c).appendDouble(list_price);
}

Table Fill(ItemList list, const QString& sql, const QVariantList& binds, const DiscountRates& rates) {
    Table table = EmptyItemTable(list);
    const QString rateText = DiscountText(rates);
    if (CurrentDialect() == Dialect::Sqlite) {
        SqliteRows rows(sql, binds);
        for (int row = 0; rows.next(); ++row) {
            AppendRow(table, 0, rows.statement(), kItemColumns);
            AppendPrices(table, list, row, rates, rateText);
        }
        return table;
    }
    Prepared statement(sql);
    QSqlQuery& q = statement.run(binds);
    for (int row = 0; q.next(); ++row) {
        AppendRow(table, 0, q, kItemColumns);
        AppendPrices(table, list, row, rates, rateText);
    }
    return table;
}
} // namespace

Table SearchStock(const QStringList& foldedWords, const DiscountRates& rates, int limit) {
    QString sql = QStringLiteral("SELECT %1 FROM ").arg(SelectList(kItemColumns));
    QVariantList binds;
    const QString match = CurrentDialect() == Dialect::Sqlite ? MatchExpression(foldedWords) : QString();
    if (match.isEmpty()) {
        sql += QStringLiteral("stok s WHERE 1 = 1");
    } else {
        sql += QStringLiteral("stok_ara f JOIN stok s ON s.stokno = f.rowid WHERE stok_ara MATCH ?");
        binds << match;
    }
    // Words under three letters are checked on the rows found, also when the
    // index narrowed by them: their group matches a trigram, not the word's
    // place in the text.
    for (const QString& word : foldedWords) {
        if (!match.isEmpty() && word.size() >= 3)
            continue;
        sql += QStringLiteral(" AND s.arama LIKE ? ESCAPE '\\'");
        binds << LikePattern(word);
    }
    sql += match.isEmpty() ? QStringLiteral(" ORDER BY s.stokno LIMIT ?")
                           : QStringLiteral(" ORDER BY f.rowid LIMIT ?");
    binds << limit;
    return Fill(ItemList::Search, sql, binds, rates);
}

Table ListItems(ItemList list, const DiscountRates& rates, int limit) {
    const QString where = list == ItemList::Campaign ? QStringLiteral("s.kampanya = 1 AND s.kampfiyat > 0")
                                                     : QStringLiteral("s.yeni = 1");
    return Fill(list,
                QStringLiteral("SELECT %1 FROM stok s WHERE %2 ORDER BY s.stokno LIMIT ?")
                    .arg(SelectList(kItemColumns), where),
                {limit}, rates);
}

bool StockExists(int stokno) {
    return RunScalar(QStringLiteral("SELECT 1 FROM stok WHERE stokno = ?"), {stokno}).isValid();
}

std::optional<ItemTerms> FindItem(int stokno) {
    Prepared statement(QStringLiteral(
        "SELECT barkod, adi, kdv, listefiyat, kampfiyat, kampanya FROM stok WHERE stokno = ?"));
    QSqlQuery& q = statement.run({stokno});
    if (!q.next())
        return std::nullopt;
    ItemTerms t;
    t.barkod = q.value(0).toString();
    t.adi = q.value(1).toString();
    t.kdv = q.value(2).toDouble();
    t.kampanya = q.value(5).toInt() == 1 && q.value(4).toDouble() > 0;
    t.fiyat = t.kampanya ? q.value(4).toDouble() : q.value(3).toDouble();
    return t;
}

std::optional<Picture> ItemPicture(int stokno) {
    QSqlQuery q = Run(QStringLiteral("SELECT tur, resim FROM stokresim WHERE stokno = ?"), {stokno});
    if (!q.next())
        return std::nullopt;
    return Picture{q.value(0).toString().toLatin1(), q.value(1).toByteArray()};
}

} // namespace nervalo
