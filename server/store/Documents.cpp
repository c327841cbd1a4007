#include "Documents.h"
#include "Database.h"
#include "Pricing.h"
#include "TableQuery.h"
#include "codec/Wire.h"
#include <QLocale>

namespace nervalo {

namespace {
using CT = ColumnType;

const ColumnDef kStatementColumns[] = {
    {"CARINO", CT::Int, "carino"}, {"TARIH", CT::Date, "tarih"},       {"TURADI", CT::Text, "turadi"},
    {"EVRAK", CT::Text, "evrak"},  {"BORC", CT::Float, "borc"},        {"ALACAK", CT::Float, "alacak"},
    {"KUR", CT::Text, "kur"},      {"BAKIYE", CT::Float, "0"},         {"D", CT::Text, "''"},
    {"IDNO", CT::Int, "idno"},     {"ACIKLAMA", CT::Text, "aciklama"},
};

const ColumnDef kInvoiceLineColumns[] = {
    {"OEMNO", CT::Text, "st.oemno"},
    {"STOKADI", CT::Text, "st.adi"},
    {"FINISHKOD", CT::Text, "st.finishkod"},
    {"MARKA", CT::Text, "st.marka"},
    {"MODEL", CT::Text, "st.model"},
    {"ANAGRUP", CT::Text, "st.anagrup"},
    {"BIRIM", CT::Text, "st.birim"},
    {"STOKHAR_MIKTAR", CT::Float, "h.miktar"},
    {"STOKHAR_TLBIRIMFIYATI", CT::Float, "h.birimfiyat"},
    {"STOKHAR_TLTUTAR", CT::Float, "h.tutar"},
    {"STOKHAR_INDIRIM1", CT::Float, "h.ind1"},
    {"STOKHAR_INDIRIM2", CT::Float, "h.ind2"},
    {"KDV", CT::Float, "h.kdv"},
    {"STOKHAR_TOPLAMINDIRIM", CT::Float, "h.indirim"},
    {"STOKHAR_TOPLAMMASRAF", CT::Float, "h.masraf"},
    {"STOKHAR_NETTLBIRIMFIYATI", CT::Float, "h.netbirimfiyat"},
    {"STOKHAR_NETTLTUTAR", CT::Float, "h.nettutar"},
    {"OZELKOD", CT::Text, "st.ozelkod"},
    {"BARKOD", CT::Text, "st.barkod"},
    {"STOKHAR_HAREKETTARIHI", CT::Date, "f.tarih"},
    {"STOKHAR_HAREKETTIPI2", CT::Text, "f.tip"},
    {"EVRAKNO", CT::Text, "f.evrakseri || f.evraksira"},
    {"STOKHAR_TLVERGI", CT::Float, "h.vergi"},
    {"IRSALIYEEVRAKNO", CT::Text, "f.irsaliyeno"},
    {"STOKHAR_IRSTARIHI", CT::Date, "f.tarih"},
    {"SATIRACIKLMASI", CT::Text, "h.aciklama"},
    {"STOKHAR_SAAT", CT::Text, "f.tarih", Conv::Clock},
    {"STOKHAR_VADE", CT::Int, "f.vade"},
    {"SIPARISEVRAKNO", CT::Text, "COALESCE(CAST(f.siparisidno AS TEXT), '')"},
    {"SIPARISTARIHI", CT::Date, "o.tarih"},
    {"IRSALIYETIP2", CT::Text, "CASE WHEN f.alacak = 1 THEN 'İade İrsaliyesi' ELSE 'Satış İrsaliyesi' END"},
    {"STOKHAR_INDIRIM3", CT::Float, "h.ind3"},
    {"STOKHAR_INDIRIM4", CT::Float, "h.ind4"},
    {"STOKHAR_INDIRIM5", CT::Float, "0"},
    {"STOKHAR_INDIRIM6", CT::Float, "0"},
    {"STOKHAR_INDIRIM7", CT::Float, "0"},
    {"STOKHAR_INDIRIM8", CT::Float, "0"},
    {"STOKHAR_DOVIZBIRIMFIYATI", CT::Float, "0"},
    {"STOKHAR_DOVIZVERGI", CT::Float, "0"},
    {"STOKHAR_DOVIZTUTAR", CT::Float, "0"},
    {"STOKHAR_PARTI", CT::Text, "''"},
    {"STOKHAR_BEDEN", CT::Text, "''"},
    {"STOKHAR_RENK", CT::Text, "''"},
    {"STOKHAR_MASRAF1", CT::Float, "0"},
    {"STOKHAR_MASRAF2", CT::Float, "0"},
    {"STOKHAR_DOVIZTOPLAMINDIRIM", CT::Float, "0"},
    {"STOKHAR_DOVIZTOPLAMMASRAF", CT::Float, "0"},
    {"STOKHAR_NETDOVIZBIRIMFIYATI", CT::Float, "0"},
    {"STOKHAR_NETDOVIZTUTAR", CT::Float, "0"},
    {"STOKHAR_KURTL", CT::Float, "1"},
    {"SATICIADI", CT::Text, "COALESCE(t.adi, '')"},
    {"SIPARISTIPI", CT::Text, "CASE WHEN f.siparisidno IS NULL THEN '' ELSE 'B2B' END"},
    {"IRSALIYETIPINO", CT::Int, "f.alacak"},
    {"STOKCARIKOD", CT::Text, "c.carikod"},
    {"SUBE_NO", CT::Int, "1"},
    {"STOKHAR_CARINO", CT::Int, "f.carino"},
    {"KUR_KURSIMGE", CT::Text, "'TL'"},
    {"URETICIKODU", CT::Text, "st.ureticikodu"},
    {"DPKOD", CT::Text, "st.dpkod"},
    {"ENADI", CT::Text, "st.digeradi"},
    {"PKOD", CT::Text, "st.pkod"},
    {"BELGENO", CT::Text, "f.evrakseri || f.evraksira"},
    {"IDNO", CT::Int, "f.idno"},
};

const char* const kInvoiceFrom = R"(
    FROM stokhar h
    JOIN fatura f ON f.idno = h.faturaidno
    JOIN cari c ON c.carino = f.carino
    JOIN stok st ON st.stokno = h.stokno
    LEFT JOIN temsilci t ON t.saticino = f.saticino
    LEFT JOIN siparis o ON o.idno = f.siparisidno
    WHERE )";

const ColumnDef kTotalColumns[] = {
    {"IDNO", CT::Int, "idno"},           {"EVRAKNO", CT::Text, "evrakseri || evraksira"},
    {"TOPLAM", CT::Float, "toplam"},     {"TOPLAMINDIRIM", CT::Float, "toplamindirim"},
    {"MATRAH", CT::Float, "matrah"},     {"KDVTUTAR", CT::Float, "kdvtutar"},
    {"KDVDAHIL", CT::Float, "kdvdahil"},
};

const ColumnDef kCollectionColumns[] = {
    {"Tarih", CT::Date, "tarih"},     {"Türü", CT::Text, "tur"},     {"Cins", CT::Text, "cins"},
    {"Vade", CT::Date, "vade"},       {"Tutar", CT::Float, "tutar"}, {"Açıklama", CT::Text, "aciklama"},
    {"EvrakNo", CT::Text, "evrakno"}, {"Ref", CT::Text, "ref"},      {"Saat", CT::Text, "tarih", Conv::Clock},
    {"Kur", CT::Text, "kur"},         {"KurTL", CT::Float, "kurtl"}, {"Döviz Tutar", CT::Float, "0"},
};

const ColumnDef kMovementColumns[] = {
    {"BARKOD", CT::Text, "st.barkod"},
    {"TARIH", CT::Date, "f.tarih"},
    {"TURU", CT::Text, "f.tip"},
    {"EVRAKSERI", CT::Text, "f.evrakseri"},
    {"EVRAKSIRA", CT::Int, "f.evraksira"},
    {"MIKTAR", CT::Float, "h.miktar"},
    {"TLBIRIMFIYAT", CT::Float, "h.birimfiyat"},
    {"TLVERGI", CT::Float, "h.vergi"},
    {"TLTUTAR", CT::Float, "h.tutar"},
    {"INDIRIM1", CT::Float, "h.ind1"},
    {"INDIRIM2", CT::Float, "h.ind2"},
    {"INDIRIM3", CT::Float, "h.ind3"},
    {"INDIRIM4", CT::Float, "h.ind4"},
    {"INDIRIM5", CT::Float, "0"},
    {"INDIRIM6", CT::Float, "0"},
    {"INDIRIM7", CT::Float, "0"},
    {"INDIRIM8", CT::Float, "0"},
    {"TOPLAMINDIRIM", CT::Float, "h.indirim"},
    {"MASRAF1", CT::Float, "h.masraf"},
    {"MASRAF2", CT::Float, "0"},
    {"TOPLAMMASRAF", CT::Float, "h.masraf"},
    {"NETBIRIMFIYAT", CT::Float, "h.netbirimfiyat"},
    {"NETTLTUTAR", CT::Float, "h.nettutar"},
    {"VADE", CT::Int, "f.vade"},
    {"STOKCARIKOD", CT::Text, "c.carikod"},
    {"KDVDAHILBIRIMFIYAT", CT::Float, "h.netbirimfiyat * (1 + h.kdv / 100.0)"},
    {"KDVDAHILTUTAR", CT::Float, "h.nettutar + h.vergi"},
    {"SATICI", CT::Text, "COALESCE(t.adi, '')"},
};

std::optional<Table> NonEmpty(Table table) {
    if (table.rowCount() == 0)
        return std::nullopt;
    return table;
}
} // namespace

Table Statement(int carino) {
    QSqlQuery q = Run(QStringLiteral("SELECT %1 FROM carihareket WHERE carino = ? ORDER BY tarih, sira, idno")
                          .arg(SelectList(kStatementColumns)),
                      {carino});
    return QueryTable(q, kStatementColumns);
}

std::optional<Table> InvoiceLines(int carino, int idno) {
    QSqlQuery q = Run(QStringLiteral("SELECT %1 %2 f.idno = ? AND f.carino = ? ORDER BY h.no")
                          .arg(SelectList(kInvoiceLineColumns), QLatin1String(kInvoiceFrom)),
                      {idno, carino});
    Table lines = QueryTable(q, kInvoiceLineColumns);
    if (lines.rowCount() == 0 &&
        !RunScalar(QStringLiteral("SELECT 1 FROM fatura WHERE idno = ? AND carino = ?"), {idno, carino})
             .isValid())
        return std::nullopt;
    return lines;
}

std::optional<Table> InvoiceTotals(int idno) {
    QSqlQuery q =
        Run(QStringLiteral("SELECT %1 FROM fatura WHERE idno = ?").arg(SelectList(kTotalColumns)), {idno});
    return NonEmpty(QueryTable(q, kTotalColumns));
}

std::optional<Table> Collection(int idno) {
    QSqlQuery q = Run(
        QStringLiteral("SELECT %1 FROM tahsilat WHERE idno = ?").arg(SelectList(kCollectionColumns)), {idno});
    return NonEmpty(QueryTable(q, kCollectionColumns));
}

std::optional<int> CollectionCardPayment(int idno) {
    QSqlQuery q = Run(QStringLiteral("SELECT COALESCE(sanalposno, 0) FROM tahsilat WHERE idno = ?"), {idno});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

std::optional<CardPayment> FindCardPayment(int sirano) {
    QSqlQuery q = Run(QStringLiteral(R"(
        SELECT p.sirano, p.carino, c.carikod, c.cariadi, c.adres1, c.ilce || ' / ' || c.sehir,
               c.vergidairesi, c.vergino, p.tarih, p.tutar, p.kartsahibi, p.kartno, p.banka, p.onaykodu,
               p.taksit, COALESCE(h.evrakno, '')
        FROM sanalpos p
        JOIN cari c ON c.carino = p.carino
        LEFT JOIN tahsilat h ON h.sanalposno = p.sirano
        WHERE p.sirano = ?)"),
                      {sirano});
    if (!q.next())
        return std::nullopt;
    CardPayment p;
    p.sirano = q.value(0).toInt();
    p.carino = q.value(1).toInt();
    p.carikod = q.value(2).toString();
    p.cariadi = q.value(3).toString();
    p.adres = q.value(4).toString();
    p.sehir = q.value(5).toString();
    p.vergidairesi = q.value(6).toString();
    p.vergino = q.value(7).toString();
    p.tarih = q.value(8).toDouble();
    p.tutar = q.value(9).toDouble();
    p.kartsahibi = q.value(10).toString();
    p.kartno = q.value(11).toString();
    p.banka = q.value(12).toString();
    p.onaykodu = q.value(13).toString();
    p.taksit = q.value(14).toInt();
    p.evrakno = q.value(15).toString();
    return p;
}

Table StockMovements(int carino, int stokno) {
    QSqlQuery q = Run(QStringLiteral(R"(SELECT %1
        FROM stokhar h
        JOIN fatura f ON f.idno = h.faturaidno
        JOIN cari c ON c.carino = f.carino
        JOIN stok st ON st.stokno = h.stokno
        LEFT JOIN temsilci t ON t.saticino = f.saticino
        WHERE f.carino = ? AND h.stokno = ?
        ORDER BY f.tarih, h.no)")
                          .arg(SelectList(kMovementColumns)),
                      {carino, stokno});
    return QueryTable(q, kMovementColumns);
}

Overdue OverdueOf(int carino, const QDate& today) {
    QSqlQuery q = Run(QStringLiteral("SELECT tarih, vadegun, borc, alacak FROM carihareket WHERE carino = ? "
                                     "ORDER BY tarih, sira, idno"),
                      {carino});
    struct Debit {
        double due;
        double open;
    };
    QList<Debit> debits;
    double credit = 0;
    while (q.next()) {
        if (q.value(2).toDouble() > 0)
            debits.append({std::floor(q.value(0).toDouble() + q.value(1).toDouble()), q.value(2).toDouble()});
        credit += q.value(3).toDouble();
    }
    const double now = std::floor(ToOleDate(QDateTime(today, QTime(0, 0))));
    Overdue result;
    double oldest = now;
    for (Debit& d : debits) {
        const double paid = std::min(credit, d.open);
        credit -= paid;
        d.open -= paid;
        if (d.open > 0.004 && d.due < now) {
            result.amount += d.open;
            oldest = std::min(oldest, d.due);
        }
    }
    result.amount = Round2(result.amount);
    result.days = static_cast<int>(now - oldest);
    return result;
}

QString OverdueWarning(int carino, const QDate& today) {
    const Overdue o = OverdueOf(carino, today);
    if (o.amount <= 0)
        return QString();
    return QStringLiteral("Vadesi %1 gün geçmiş %2 TL bakiyeniz bulunmaktadır. Lütfen ödemenizi yapınız.")
        .arg(o.days)
        .arg(TurkishMoney(o.amount));
}

QString TurkishMoney(double amount) {
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(Round2(amount), 'f', 2);
}

} // namespace nervalo
