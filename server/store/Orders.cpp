#include "Orders.h"
#include "Database.h"
#include "TableQuery.h"

namespace nervalo {

namespace {
using CT = ColumnType;

#define NERVALO_STAGE_TEXT                                                                                   \
    "CASE o.durum WHEN 2 THEN 'Alındı' WHEN 3 THEN 'Onaylandı' WHEN 4 THEN 'Görüldü' "                 \
    "WHEN 5 THEN 'Parçalı Hazırlandı' WHEN 6 THEN 'Hazırlandı' WHEN 7 THEN 'Sevk Edildi' ELSE '' END"

const ColumnDef kLineColumns[] = {
    {"VERILISTARIHI", CT::DateTime, "l.verilistarihi"},
    {"SIRANO", CT::Int, "l.sirano"},
    {"SIPARISNO", CT::Int, "l.idno"},
    {"CARINO", CT::Int, "o.carino"},
    {"TARIH", CT::Date, "o.tarih"},
    {"AKTAR", CT::Int, "0"},
    {"STOKNO", CT::Int, "l.stokno"},
    {"BARKOD", CT::Text, "l.barkod"},
    {"FINISHKOD", CT::Text, "st.finishkod"},
    {"OEMNO", CT::Text, "st.oemno"},
    {"STOKADI", CT::Text, "l.stokadi"},
    {"MIKTAR", CT::Int, "l.miktar"},
    {"BIRIMFIYAT", CT::Float, "l.birimfiyat"},
    {"ILKFIYAT", CT::Float, "l.ilkfiyat"},
    {"TUTAR", CT::Float, "l.tutar"},
    {"INDIRIMORANI1", CT::Float, "l.ind1"},
    {"INDIRIMORANI2", CT::Float, "l.ind2"},
    {"INDIRIMORANI3", CT::Float, "l.ind3"},
    {"INDIRIMORANI4", CT::Float, "l.ind4"},
    {"INDIRIMTUTAR", CT::Float, "l.indirimtutar"},
    {"NETBIRIMFIYAT", CT::Float, "l.netbirimfiyat"},
    {"KDV", CT::Float, "l.kdv"},
    {"VERGITUTARI", CT::Float, "l.vergitutari"},
    {"NETTUTAR", CT::Float, "l.nettutar"},
    {"KUR", CT::Text, "l.kur"},
    {"KURTL", CT::Float, "l.kurtl"},
    {"VERENIDNO", CT::Int, "o.verenid"},
    {"SAAT", CT::Text, "l.verilistarihi", Conv::Clock},
    {"TESLIMID", CT::Int, "o.teslimid"},
    {"KARGOID", CT::Int, "o.kargofirmaid"},
    {"ACIKLAMA", CT::Text, "l.aciklama"},
    {"IDNO", CT::Int, "o.idno"},
    {"VERENSIRANO", CT::Int, "o.verenid"},
    {"VEREN", CT::Text, "COALESCE(k.adi, '')"},
    {"CARIKOD", CT::Text, "c.carikod"},
    {"CARIADI", CT::Text, "c.cariadi"},
    {"OEM1", CT::Text, "st.oem1"},
    {"OEM2", CT::Text, "st.oem2"},
    {"OEM3", CT::Text, "st.oem3"},
    {"OEM4", CT::Text, "st.oem4"},
    {"STOK_STOKNO", CT::Int, "l.stokno"},
    {"URETICIKODU", CT::Text, "st.ureticikodu"},
    {"DIGERADI", CT::Text, "st.digeradi"},
    {"DPKOD", CT::Text, "st.dpkod"},
    {"MARKA", CT::Text, "st.marka"},
    {"MODEL", CT::Text, "st.model"},
    {"ANAGRUP", CT::Text, "st.anagrup"},
    {"OZELKOD", CT::Text, "st.ozelkod"},
    {"PKOD", CT::Text, "st.pkod"},
    {"TESLIM", CT::Text, "COALESCE(tt.adi, '')"},
    {"KARGO", CT::Text, "COALESCE(kf.adi, '')"},
    {"TESLIMEDILEN", CT::Int, "l.teslimedilen"},
    {"KALAN", CT::Int, "l.miktar - l.teslimedilen"},
    {"STOKHAR_NO", CT::Int, "l.stokharno"},
    {"ELDEKI", CT::Float, "st.kalan"},
    {"DURUM", CT::Int, "st.durum"},
    {"ALINANSIPARIS", CT::Float, "st.alinansiparis"},
    {"VERILENSIPARIS", CT::Float, "st.verilensiparis"},
};
constexpr int kRate1 = 15;

const char* const kLineFrom = R"(
    FROM siparissatir l
    JOIN siparis o ON o.idno = l.idno
    JOIN cari c ON c.carino = o.carino
    JOIN stok st ON st.stokno = l.stokno
    LEFT JOIN kullanici k ON k.sirano = o.verenid
    LEFT JOIN teslimtur tt ON tt.id = o.teslimid
    LEFT JOIN kargofirma kf ON kf.sirano = o.kargofirmaid
    WHERE )";

const ColumnDef kOrderColumns[] = {
    {"CARINO", CT::Int, "o.carino"},
    {"IDNO", CT::Int, "o.idno"},
    {"TARIH", CT::DateTime, "o.tarih"},
    {"KUR", CT::Text, "o.kur"},
    {"KURTL", CT::Float, "o.kurtl"},
    {"VERENIDNO", CT::Int, "o.verenid"},
    {"KARGO", CT::Text, "COALESCE(kt.adi, '')"},
    {"TESLIM", CT::Text, "COALESCE(tt.adi, '')"},
    {"VEREN", CT::Text, "COALESCE(k.adi, '')"},
    {"CARIKOD", CT::Text, "c.carikod"},
    {"CARIADI", CT::Text, "c.cariadi"},
    {"VERGI", CT::Float, "COALESCE(a.vergi, 0)"},
    {"NETTUTAR", CT::Float, "COALESCE(a.nettutar, 0)"},
    {"TUTAR", CT::Float, "COALESCE(a.tutar, 0)"},
    {"DURUM", CT::Text, NERVALO_STAGE_TEXT},
    {"KARGOADI", CT::Text, "COALESCE(kf.adi, '')"},
    {"VERENINNOTU", CT::Memo, "o.aciklama"},
    {"ALANNOTU", CT::Memo, "o.alannotu"},
};

// The report of received orders: a fixed set of fields and types.
const ColumnDef kReportColumns[] = {
    {"SATICIADI", CT::Text, "COALESCE(t.adi, '')"},
    {"IDNO", CT::Float, "o.idno"},
    {"CARINO", CT::Int, "o.carino"},
    {"TARIH", CT::Date, "o.tarih"},
    {"KUR", CT::Text, "o.kur"},
    {"KURTL", CT::Float, "o.kurtl"},
    {"VERENIDNO", CT::Int, "o.verenid"},
    {"KARGO", CT::Text, "COALESCE(kt.adi, '')"},
    {"TESLIM", CT::Text, "COALESCE(tt.adi, '')"},
    {"VEREN", CT::Text, "COALESCE(k.adi, '')"},
    {"CARIKOD", CT::Text, "c.carikod"},
    {"CARIADI", CT::Text, "c.cariadi"},
    {"DURUM", CT::Text, NERVALO_STAGE_TEXT},
    {"KARGOADI", CT::Text, "COALESCE(kf.adi, '')"},
    {"VERGI", CT::Float, "COALESCE(a.vergi, 0)"},
    {"NETTUTAR", CT::Float, "COALESCE(a.nettutar, 0)"},
    {"TUTAR", CT::Float, "COALESCE(a.tutar, 0)"},
};

const char* const kOrderFrom = R"(
    FROM siparis o
    JOIN cari c ON c.carino = o.carino
    LEFT JOIN temsilci t ON t.saticino = c.saticino
    LEFT JOIN kullanici k ON k.sirano = o.verenid
    LEFT JOIN teslimtur tt ON tt.id = o.teslimid
    LEFT JOIN kargotur kt ON kt.id = o.kargoturid
    LEFT JOIN kargofirma kf ON kf.sirano = o.kargofirmaid
    LEFT JOIN (SELECT idno, SUM(tutar) AS tutar, SUM(nettutar) AS nettutar, SUM(vergitutari) AS vergi
               FROM siparissatir GROUP BY idno) a ON a.idno = o.idno
    WHERE )";

const ColumnDef kBestSellerColumns[] = {
    {"BARKOD", CT::Text, "st.barkod"},
    {"KOD", CT::Text, "st.ureticikodu"},
    {"ADI", CT::Text, "st.adi"},
    {"DEPARTMAN", CT::Text, "st.anagrup"},
    {"MIKTAR", CT::Float, "SUM(l.miktar)"},
    {"NETTUTAR", CT::Float, "SUM(l.nettutar)"},
    {"TLVERGI", CT::Float, "SUM(l.vergitutari)"},
    {"TUTAR", CT::Float, "SUM(l.tutar)"},
};

Table LineTable(const QString& where, const QVariantList& binds) {
    Table table;
    AddColumns(table, kLineColumns);
    table.addColumn(QStringLiteral("INDIRIMYAZI"), CT::Text);
    const int text = table.columnCount() - 1;
    QSqlQuery q =
        Run(QStringLiteral("SELECT %1 %2 %3").arg(SelectList(kLineColumns), QLatin1String(kLineFrom), where),
            binds);
    for (int row = 0; q.next(); ++row) {
        AppendRow(table, 0, q, kLineColumns);
        DiscountRates rates;
        for (int i = 0; i < 4; ++i)
            rates[i] = table.column(kRate1 + i).doubleAt(row);
        AppendText(table.column(text), DiscountText(rates));
    }
    return table;
}

Table IdNameTable(const char* table) {
    const ColumnDef defs[] = {{"ID", CT::Int, "id"}, {"ADI", CT::Text, "adi"}};
    QSqlQuery q = Run(QStringLiteral("SELECT id, adi FROM %1 ORDER BY sira, id").arg(QLatin1String(table)));
    return QueryTable(q, defs);
}

// Day counts `from` … `to` as a half-open range of whole days.
QVariantList DayRange(double from, double to) {
    return {std::floor(from), std::floor(to) + 1};
}
} // namespace

QString StageText(int stage) {
    switch (stage) {
    case Alindi:
        return QStringLiteral("Alındı");
    case Onaylandi:
        return QStringLiteral("Onaylandı");
    case Goruldu:
        return QStringLiteral("Görüldü");
    case ParcaliHazirlandi:
        return QStringLiteral("Parçalı Hazırlandı");
    case Hazirlandi:
        return QStringLiteral("Hazırlandı");
    case SevkEdildi:
        return QStringLiteral("Sevk Edildi");
    default:
        return QString();
    }
}

Table DeliveryKinds() {
    return IdNameTable("teslimtur");
}

Table CargoTypes() {
    return IdNameTable("kargotur");
}

Table Carriers(int type) {
    const ColumnDef defs[] = {
        {"SIRANO", CT::Int, "sirano"}, {"ADI", CT::Text, "adi"}, {"UYARI", CT::Memo, "uyari"}};
    QSqlQuery q =
        Run(QStringLiteral("SELECT sirano, adi, uyari FROM kargofirma WHERE turid = ? ORDER BY adi, sirano"),
            {type});
    return QueryTable(q, defs);
}

bool DeliveryKindExists(int id) {
    return RunScalar(QStringLiteral("SELECT 1 FROM teslimtur WHERE id = ?"), {id}).isValid();
}

bool CargoTypeExists(int id) {
    return RunScalar(QStringLiteral("SELECT 1 FROM kargotur WHERE id = ?"), {id}).isValid();
}

std::optional<int> CarrierType(int sirano) {
    const QVariant v = RunScalar(QStringLiteral("SELECT turid FROM kargofirma WHERE sirano = ?"), {sirano});
    return v.isValid() ? std::optional<int>(v.toInt()) : std::nullopt;
}

std::optional<int> PlaceOrder(const OrderInput& in, double when, const std::function<void()>& midway) {
    QList<int> lines;
    QSqlQuery selected = Run(
        QStringLiteral("SELECT sirano FROM sepet WHERE carino = ? AND sec = 1 ORDER BY sirano"), {in.carino});
    while (selected.next())
        lines << selected.value(0).toInt();
    if (lines.isEmpty())
        return std::nullopt;

    const int idno = NextId("siparis", "siparis", "idno");
    Run(QStringLiteral(
            R"(INSERT INTO siparis (idno, carino, tarih, verenid, teslimid, kargoturid, kargofirmaid,
                                               aciklama, durum)
                          VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?))"),
        {idno, in.carino, when, in.verenid, in.teslim, in.kargoTur, in.kargoFirma, in.aciklama, int(Alindi)});
    for (const int sirano : lines) {
        const int movement = NextId("stokhar", "siparissatir", "stokharno");
        Run(QStringLiteral(R"(
            INSERT INTO siparissatir (sirano, stokharno, idno, stokno, barkod, stokadi, miktar, birimfiyat, ilkfiyat,
                                      ind1, ind2, ind3, ind4, netbirimfiyat, kdv, tutar, indirimtutar, vergitutari,
                                      nettutar, kampanya, verenid, verilistarihi, aciklama, kur, kurtl)
            SELECT sirano, ?, ?, stokno, barkod, stokadi, miktar, birimfiyat, birimfiyat,
                   ind1, ind2, ind3, ind4, netbirimfiyat, kdv, tutar, indirimtutar, vergitutari,
                   nettutar, kampanya, verenid, ?, aciklama, kur, kurtl
            FROM sepet WHERE sirano = ?)"),
            {movement, idno, when, sirano});
        Run(QStringLiteral("UPDATE stok SET alinansiparis = alinansiparis + "
                           "(SELECT miktar FROM sepet WHERE sirano = ?) "
                           "WHERE stokno = (SELECT stokno FROM sepet WHERE sirano = ?)"),
            {sirano, sirano});
    }
    if (midway)
        midway();
    for (const int sirano : lines)
        Run(QStringLiteral("DELETE FROM sepet WHERE sirano = ?"), {sirano});
    return idno;
}

std::optional<int> OrderAccount(int idno) {
    const QVariant v = RunScalar(QStringLiteral("SELECT carino FROM siparis WHERE idno = ?"), {idno});
    return v.isValid() ? std::optional<int>(v.toInt()) : std::nullopt;
}

Table PreviousOrders(int carino) {
    QSqlQuery q = Run(QStringLiteral("SELECT %1 %2 o.carino = ? ORDER BY o.tarih DESC, o.idno DESC")
                          .arg(SelectList(kOrderColumns), QLatin1String(kOrderFrom)),
                      {carino});
    return QueryTable(q, kOrderColumns);
}

Table OrderLines(int idno) {
    return LineTable(QStringLiteral("l.idno = ? ORDER BY l.sirano"), {idno});
}

Table BackorderLines(int carino) {
    return LineTable(QStringLiteral("o.carino = ? AND l.miktar > l.teslimedilen ORDER BY o.tarih, l.sirano"),
                     {carino});
}

Table AccountOrderLines(int carino, int stokno) {
    return LineTable(
        QStringLiteral("o.carino = ? AND (? = 0 OR l.stokno = ?) ORDER BY o.tarih DESC, l.sirano"),
        {carino, stokno, stokno});
}

std::optional<TSiparisDipAyrinti> OrderFooter(int idno) {
    QSqlQuery q = Run(QStringLiteral(R"(
        SELECT o.aciklama, o.durum, COALESCE(k.adi, ''), COALESCE(kf.adi, ''), o.alannotu,
               COALESCE(tt.adi, ''), COALESCE(kt.adi, ''), o.saticinotu
        FROM siparis o
        LEFT JOIN kullanici k ON k.sirano = o.verenid
        LEFT JOIN teslimtur tt ON tt.id = o.teslimid
        LEFT JOIN kargotur kt ON kt.id = o.kargoturid
        LEFT JOIN kargofirma kf ON kf.sirano = o.kargofirmaid
        WHERE o.idno = ?)"),
                      {idno});
    if (!q.next())
        return std::nullopt;
    TSiparisDipAyrinti r;
    r.SetSizinMesaj(q.value(0).toString());
    r.SetDurumu(StageText(q.value(1).toInt()));
    r.SetVeren(q.value(2).toString());
    r.SetKargo(q.value(3).toString());
    r.SetBizimMesaj(q.value(4).toString());
    r.SetTeslimCinsi(q.value(5).toString());
    r.SetKargoCinsi(q.value(6).toString());
    r.SetSaticiNotu(q.value(7).toString());
    return r;
}

std::optional<OrderLine> FindOrderLine(int sirano, int stokharno) {
    QSqlQuery q = Run(QStringLiteral(R"(
        SELECT l.sirano, o.carino, l.stokno, l.miktar, l.teslimedilen, l.birimfiyat, l.kdv,
               l.ind1, l.ind2, l.ind3, l.ind4
        FROM siparissatir l JOIN siparis o ON o.idno = l.idno
        WHERE l.sirano = ? AND l.stokharno = ?)"),
                      {sirano, stokharno});
    if (!q.next())
        return std::nullopt;
    OrderLine line;
    line.sirano = q.value(0).toInt();
    line.carino = q.value(1).toInt();
    line.stokno = q.value(2).toInt();
    line.miktar = q.value(3).toInt();
    line.teslimedilen = q.value(4).toInt();
    line.birimfiyat = q.value(5).toDouble();
    line.kdv = q.value(6).toDouble();
    for (int i = 0; i < 4; ++i)
        line.rates[i] = q.value(7 + i).toDouble();
    return line;
}

void RewriteOrderLine(const OrderLine& before, const OrderLine& after) {
    const LineAmounts a = ComputeLine(after.miktar, after.birimfiyat, after.rates, after.kdv);
    const int cancelled = std::max(0, before.miktar - after.miktar);
    Run(QStringLiteral(R"(
        UPDATE siparissatir SET miktar = ?, iptal = iptal + ?, birimfiyat = ?, ind1 = ?, ind2 = ?, ind3 = ?,
                                ind4 = ?, netbirimfiyat = ?, tutar = ?, indirimtutar = ?, vergitutari = ?,
                                nettutar = ?
        WHERE sirano = ?)"),
        {after.miktar, cancelled, after.birimfiyat, after.rates[0], after.rates[1], after.rates[2],
         after.rates[3], a.netBirimFiyat, a.tutar, a.indirimTutar, a.vergiTutari, a.netTutar, before.sirano});
    const int openChange = after.kalan() - before.kalan();
    if (openChange != 0)
        Run(QStringLiteral("UPDATE stok SET alinansiparis = CASE WHEN alinansiparis + ? < 0 THEN 0 "
                           "ELSE alinansiparis + ? END WHERE stokno = ?"),
            {openChange, openChange, before.stokno});
}

TTusSonuclari StageCounts(const AccountScope& scope) {
    QSqlQuery q =
        Run(QStringLiteral("SELECT o.durum, COUNT(*) FROM siparis o JOIN cari c ON c.carino = o.carino "
                           "WHERE %1 GROUP BY o.durum")
                .arg(scope.where),
            scope.binds);
    TTusSonuclari r;
    while (q.next()) {
        const int n = q.value(1).toInt();
        switch (q.value(0).toInt()) {
        case Alindi:
            r.SetAlindi(n);
            break;
        case Onaylandi:
            r.SetOnaylandi(n);
            break;
        case Goruldu:
            r.SetGoruldu(n);
            break;
        case ParcaliHazirlandi:
            r.SetParcaliHazirlandi(n);
            break;
        case Hazirlandi:
            r.SetHazirlandi(n);
            break;
        case SevkEdildi:
            r.SetSevkEdildi(n);
            break;
        }
    }
    return r;
}

Table ReceivedOrdersReport(const AccountScope& scope, double from, double to) {
    QVariantList binds = DayRange(from, to);
    binds += scope.binds;
    QSqlQuery q = Run(QStringLiteral("SELECT %1 %2 o.tarih >= ? AND o.tarih < ? AND (%3) "
                                     "ORDER BY COALESCE(t.adi, ''), o.tarih, o.idno")
                          .arg(SelectList(kReportColumns), QLatin1String(kOrderFrom), scope.where),
                      binds);
    return QueryTable(q, kReportColumns);
}

Table BestSellersReport(const AccountScope& scope, double from, double to) {
    QVariantList binds = DayRange(from, to);
    binds += scope.binds;
    QSqlQuery q = Run(QStringLiteral(R"(SELECT %1
        FROM siparissatir l
        JOIN siparis o ON o.idno = l.idno
        JOIN cari c ON c.carino = o.carino
        JOIN stok st ON st.stokno = l.stokno
        WHERE o.tarih >= ? AND o.tarih < ? AND (%2)
        GROUP BY st.stokno, st.barkod, st.ureticikodu, st.adi, st.anagrup
        ORDER BY SUM(l.miktar) DESC, st.stokno
        LIMIT 500)")
                          .arg(SelectList(kBestSellerColumns), scope.where),
                      binds);
    return QueryTable(q, kBestSellerColumns);
}

Table Balloons(int carino) {
    const ColumnDef defs[] = {
        {"SEPET", CT::Int, "(SELECT COUNT(*) FROM sepet WHERE carino = ?)"},
        {"YENI", CT::Int, "(SELECT COUNT(*) FROM stok WHERE yeni = 1)"},
        {"KAMPANYA", CT::Int, "(SELECT COUNT(*) FROM stok WHERE kampanya = 1 AND kampfiyat > 0)"},
        {"SIPARIS", CT::Int, "(SELECT COUNT(*) FROM siparis WHERE carino = ? AND durum < 7)"},
        {"BAKIYE", CT::Float,
         "(SELECT CAST(COUNT(*) AS DOUBLE PRECISION) FROM siparissatir l JOIN siparis o ON o.idno = l.idno "
         "WHERE o.carino = ? AND l.miktar > l.teslimedilen)"},
    };
    QSqlQuery q = Run(QStringLiteral("SELECT %1").arg(SelectList(defs)), {carino, carino, carino});
    return QueryTable(q, defs);
}

} // namespace nervalo
