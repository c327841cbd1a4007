#include "Cart.h"
#include "Database.h"
#include "TableQuery.h"

namespace nervalo {

namespace {
using CT = ColumnType;

const ColumnDef kCartColumns[] = {
    {"SEC", CT::Int, "s.sec"},
    {"VERILISTARIHI", CT::DateTime, "s.verilistarihi"},
    {"SIRANO", CT::Int, "s.sirano"},
    {"SIPARISNO", CT::Int, "s.siparisno"},
    {"CARINO", CT::Int, "s.carino"},
    {"TARIH", CT::Date, "s.verilistarihi"},
    {"AKTAR", CT::Int, "0"},
    {"STOKNO", CT::Int, "s.stokno"},
    {"BARKOD", CT::Text, "s.barkod"},
    {"FINISHKOD", CT::Text, "st.finishkod"},
    {"OEMNO", CT::Text, "st.oemno"},
    {"STOKADI", CT::Text, "s.stokadi"},
    {"MIKTAR", CT::Int, "s.miktar"},
    {"BIRIMFIYAT", CT::Float, "s.birimfiyat"},
    {"TUTAR", CT::Float, "s.tutar"},
    {"INDIRIMORANI1", CT::Float, "s.ind1"},
    {"INDIRIMORANI2", CT::Float, "s.ind2"},
    {"INDIRIMORANI3", CT::Float, "s.ind3"},
    {"INDIRIMORANI4", CT::Float, "s.ind4"},
    {"INDIRIMTUTAR", CT::Float, "s.indirimtutar"},
    {"NETBIRIMFIYAT", CT::Float, "s.netbirimfiyat"},
    {"KDV", CT::Float, "s.kdv"},
    {"VERGITUTARI", CT::Float, "s.vergitutari"},
    {"NETTUTAR", CT::Float, "s.nettutar"},
    {"KUR", CT::Text, "s.kur"},
    {"KURTL", CT::Float, "s.kurtl"},
    {"VERENIDNO", CT::Int, "s.verenid"},
    {"SAAT", CT::Text, "s.verilistarihi", Conv::Clock},
    {"TESLIMID", CT::Int, "0"},
    {"KARGOID", CT::Int, "0"},
    {"ACIKLAMA", CT::Text, "s.aciklama"},
    {"IDNO", CT::Int, "s.sirano"},
    {"VERENSIRANO", CT::Int, "s.verenid"},
    {"VEREN", CT::Text, "COALESCE(k.adi, '')"},
    {"CARIKOD", CT::Text, "c.carikod"},
    {"CARIADI", CT::Text, "c.cariadi"},
    {"OEM1", CT::Text, "st.oem1"},
    {"OEM2", CT::Text, "st.oem2"},
    {"OEM3", CT::Text, "st.oem3"},
    {"OEM4", CT::Text, "st.oem4"},
    {"STOK_STOKNO", CT::Int, "s.stokno"},
    {"URETICIKODU", CT::Text, "st.ureticikodu"},
    {"DIGERADI", CT::Text, "st.digeradi"},
    {"DPKOD", CT::Text, "st.dpkod"},
    {"MARKA", CT::Text, "st.marka"},
    {"MODEL", CT::Text, "st.model"},
    {"ANAGRUP", CT::Text, "st.anagrup"},
    {"OZELKOD", CT::Text, "st.ozelkod"},
    {"PKOD", CT::Text, "st.pkod"},
    {"DURUM", CT::Int, "st.durum"},
    {"KALAN", CT::Float, "st.kalan"},
};

QVariantList LineValues(const CartLineInput& line) {
    const LineAmounts a = ComputeLine(line.miktar, line.fiyat, line.rates, line.kdv);
    return {line.stokno,    line.barkod,   line.stokadi,  line.miktar,     line.fiyat,  line.rates[0],
            line.rates[1],  line.rates[2], line.rates[3], a.netBirimFiyat, line.kdv,    a.tutar,
            a.indirimTutar, a.vergiTutari, a.netTutar,    line.kampanya,   line.verenid};
}

void LogDeletion(const QString& where, const QVariantList& keys, const QString& reason, double when) {
    QVariantList binds{reason, when};
    binds += keys;
    RunUpdate(QStringLiteral("INSERT INTO sepet_silinen (sirano, carino, stokno, miktar, aciklama, zaman) "
                             "SELECT sirano, carino, stokno, miktar, ?, ? FROM sepet WHERE ") +
                  where,
              binds);
}
} // namespace

int NextCartLineNumber() {
    // Order lines keep the number they had in the cart, so both count on.
    return NextId("sepet", "(SELECT sirano FROM sepet UNION ALL SELECT sirano FROM siparissatir) AS t",
                  "sirano");
}

std::optional<int> CartLineItem(int carino, int sirano) {
    const QVariant item = RunScalar(
        QStringLiteral("SELECT stokno FROM sepet WHERE carino = ? AND sirano = ?"), {carino, sirano});
    return item.isValid() ? std::optional<int>(item.toInt()) : std::nullopt;
}

int InsertCartLine(const CartLineInput& line, double when) {
    const int sirano = NextCartLineNumber();
    QVariantList binds = LineValues(line);
    binds << line.carino << when << sirano;
    RunUpdate(QStringLiteral(R"(
        INSERT INTO sepet (stokno, barkod, stokadi, miktar, birimfiyat, ind1, ind2, ind3, ind4,
                           netbirimfiyat, kdv, tutar, indirimtutar, vergitutari, nettutar,
                           kampanya, verenid, carino, verilistarihi, sirano)
        VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"),
              binds);
    return sirano;
}

bool UpdateCartLine(int sirano, const CartLineInput& line) {
    QVariantList binds = LineValues(line);
    binds << sirano << line.carino;
    return RunUpdate(QStringLiteral(R"(
        UPDATE sepet SET stokno = ?, barkod = ?, stokadi = ?, miktar = ?, birimfiyat = ?,
                         ind1 = ?, ind2 = ?, ind3 = ?, ind4 = ?, netbirimfiyat = ?, kdv = ?,
                         tutar = ?, indirimtutar = ?, vergitutari = ?, nettutar = ?,
                         kampanya = ?, verenid = ?
        WHERE sirano = ? AND carino = ?)"),
                     binds) > 0;
}

bool DeleteCartLine(int carino, int sirano, const QString& reason, double when) {
    const QString where = QStringLiteral("carino = ? AND sirano = ?");
    LogDeletion(where, {carino, sirano}, reason, when);
    return RunUpdate(QStringLiteral("DELETE FROM sepet WHERE ") + where, {carino, sirano}) > 0;
}

int ClearCart(int carino, double when) {
    const QString where = QStringLiteral("carino = ?");
    LogDeletion(where, {carino}, QString(), when);
    return RunUpdate(QStringLiteral("DELETE FROM sepet WHERE ") + where, {carino});
}

bool SetCartLineSelected(int sirano, int sec) {
    return RunUpdate(QStringLiteral("UPDATE sepet SET sec = ? WHERE sirano = ?"), {sec, sirano}) > 0;
}

Table CartLines(int carino) {
    Table table;
    AddColumns(table, kCartColumns);
    table.addColumn(QStringLiteral("INDIRIMYAZI"), CT::Text);
    const int rate1 = table.indexOf(u"INDIRIMORANI1");
    const int text = table.columnCount() - 1;

    const QString sql = QStringLiteral(R"(SELECT %1 FROM sepet s
                                          JOIN cari c ON c.carino = s.carino
                                          LEFT JOIN stok st ON st.stokno = s.stokno
                                          LEFT JOIN kullanici k ON k.sirano = s.verenid
                                          WHERE s.carino = ? ORDER BY s.sirano)")
                            .arg(SelectList(kCartColumns));
    // A cart's lines mostly carry the customer's one set of rates.
    DiscountRates lastRates{};
    QString lastText = DiscountText(lastRates);
    const auto appendRateText = [&](int row) {
        DiscountRates rates;
        for (int i = 0; i < 4; ++i)
            rates[i] = table.column(rate1 + i).doubleAt(row);
        if (rates != lastRates) {
            lastRates = rates;
            lastText = DiscountText(rates);
        }
        AppendText(table.column(text), lastText);
    };
    if (CurrentDialect() == Dialect::Sqlite) {
        SqliteRows rows(sql, {carino});
        for (int row = 0; rows.next(); ++row) {
            AppendRow(table, 0, rows.statement(), kCartColumns);
            appendRateText(row);
        }
        return table;
    }
    Prepared statement(sql);
    QSqlQuery& q = statement.run({carino});
    for (int row = 0; q.next(); ++row) {
        AppendRow(table, 0, q, kCartColumns);
        appendRateText(row);
    }
    return table;
}

} // namespace nervalo
