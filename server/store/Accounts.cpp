#include "Accounts.h"
#include "Database.h"
#include "TableQuery.h"
#include "TurkishFold.h"

namespace nervalo {

namespace {
using CT = ColumnType;

const ColumnDef kCustomerColumns[] = {
    {"CARINO", CT::Int, "c.carino"},
    {"CARIKOD", CT::Text, "c.carikod"},
    {"CARIADI", CT::Text, "c.cariadi"},
    {"SATICISI", CT::Text, "COALESCE(t.adi, '')"},
    {"TLBAKIYE", CT::Float, "COALESCE(b.bakiye, 0)"},
    {"DURUM", CT::Text,
     "CASE WHEN b.bakiye > 0.004 THEN 'Borçlu' WHEN b.bakiye < -0.004 THEN 'Alacaklı' ELSE '' END"},
    {"OZELKOD", CT::Text, "c.ozelkod"},
    {"KOD1", CT::Text, "c.anagrup"},
    {"KOD2", CT::Text, "c.altgrup"},
    {"KOD3", CT::Text, "''"},
    {"KOD4", CT::Text, "''"},
    {"KOD5", CT::Text, "''"},
    {"TEL1", CT::Text, "c.tel1"},
    {"TEL2", CT::Text, "c.tel2"},
    {"ILCE", CT::Text, "c.ilce"},
    {"IL", CT::Text, "c.sehir"},
    {"GSM", CT::Text, "c.gsm"},
    {"SEPET", CT::Int, "COALESCE(sp.n, 0)"},
    {"YETKILI", CT::Text, "c.yetkili"},
    {"INDIRIM", CT::Float, "c.ind1"},
    {"VADE", CT::Int, "c.vadegun"},
    {"VADEKONTROLGUN", CT::Int, "c.vadegun"},
    {"VADEKONTROLAY", CT::Int, "0"},
    {"VERGIDAIRESI", CT::Text, "c.vergidairesi"},
    {"VERGINO", CT::Text, "c.vergino"},
    {"ADRES1", CT::Text, "c.adres1"},
    {"ADRES2", CT::Text, "c.adres2"},
    {"ANAGRUP", CT::Text, "c.anagrup"},
    {"ALTGRUP", CT::Text, "c.altgrup"},
    {"FAX1", CT::Text, "c.fax1"},
    {"FAX2", CT::Text, "c.fax2"},
    {"EMAIL", CT::Text, "c.email"},
    {"ALINDI", CT::Int, "COALESCE(o.alindi, 0)"},
    {"ONAYLANDI", CT::Int, "COALESCE(o.onaylandi, 0)"},
    {"GORULDU", CT::Int, "COALESCE(o.goruldu, 0)"},
    {"HAZIRLANDI", CT::Int, "COALESCE(o.hazirlandi, 0)"},
    {"PARCALIHAZIRLANDI", CT::Int, "COALESCE(o.parcali, 0)"},
};

// Columns (by index in kCustomerColumns) searched by CustomerList.
const int kSearched[] = {1, 2, 18, 14, 15, 6, 24, 12};

const char* const kCustomerFrom = R"(
    FROM cari c
    LEFT JOIN temsilci t ON t.saticino = c.saticino
    LEFT JOIN (SELECT carino, SUM(borc) - SUM(alacak) AS bakiye FROM carihareket GROUP BY carino) b
           ON b.carino = c.carino
    LEFT JOIN (SELECT carino, COUNT(*) AS n FROM sepet GROUP BY carino) sp ON sp.carino = c.carino
    LEFT JOIN (SELECT carino,
                      SUM(CASE WHEN durum = 2 THEN 1 ELSE 0 END) AS alindi,
                      SUM(CASE WHEN durum = 3 THEN 1 ELSE 0 END) AS onaylandi,
                      SUM(CASE WHEN durum = 4 THEN 1 ELSE 0 END) AS goruldu,
                      SUM(CASE WHEN durum = 5 THEN 1 ELSE 0 END) AS parcali,
                      SUM(CASE WHEN durum = 6 THEN 1 ELSE 0 END) AS hazirlandi
               FROM siparis GROUP BY carino) o ON o.carino = c.carino
    WHERE c.aktif = 1 AND )";

bool Matches(const QSqlQuery& q, const QStringList& words) {
    QString haystack;
    for (const int i : kSearched)
        haystack += FoldForSearch(q.value(i).toString()) + QLatin1Char(' ');
    for (const QString& w : words)
        if (!haystack.contains(w))
            return false;
    return true;
}
} // namespace

std::optional<TSonucBilgisi> FindLogin(const QString& workstation) {
    // A staff user's own representative comes first; a dealer's is the one
    // of the account. The account must be active too for AKTIF to be 1.
    QSqlQuery q = Run(QStringLiteral(R"(
        SELECT k.sirano, k.adi, '', k.mail, k.musteritipi,
               k.aktif * COALESCE(c.aktif, 1),
               COALESCE(c.carino, 0), COALESCE(c.carikod, ''), COALESCE(c.cariadi, ''),
               COALESCE(t.saticino, 0), COALESCE(t.adi, ''), COALESCE(t.mail, ''), COALESCE(t.telefon, '')
        FROM bilgisayar b
        JOIN kullanici k ON k.sirano = b.kullanici
        LEFT JOIN cari c ON c.carino = k.carino
        LEFT JOIN temsilci t ON t.saticino = COALESCE(k.saticino, c.saticino)
        WHERE b.bilgisayarid = ?)"),
                      {workstation});
    if (!q.next())
        return std::nullopt;
    TSonucBilgisi r;
    r.SetBILGISAYARID(workstation);
    r.SetSirano(q.value(0).toInt());
    r.SetADI(q.value(1).toString());
    r.SetKullanicimail(q.value(3).toString());
    r.SetMusteriTipi(q.value(4).toInt());
    r.SetAKTIF(q.value(5).toInt());
    r.SetCARINO(q.value(6).toInt());
    r.Setcarikod(q.value(7).toString());
    r.SetCariAdi(q.value(8).toString());
    r.SetSaticiNo(q.value(9).toInt());
    r.SetSaticiAdi(q.value(10).toString());
    r.SetSaticiMail(q.value(11).toString());
    r.SetSaticiTelefon(q.value(12).toString());
    r.SetVarmi(true);
    return r;
}

QString PasswordHashOf(int sirano) {
    return RunScalar(QStringLiteral("SELECT sifreozet FROM kullanici WHERE sirano = ?"), {sirano}).toString();
}

std::optional<DiscountRates> AccountDiscounts(int carino) {
    Prepared statement(QStringLiteral("SELECT ind1, ind2, ind3, ind4 FROM cari WHERE carino = ?"));
    QSqlQuery& q = statement.run({carino});
    if (!q.next())
        return std::nullopt;
    return DiscountRates{q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(),
                         q.value(3).toDouble()};
}

AccountScope ScopeOf(const TSonucBilgisi& login) {
    switch (login.MusteriTipi()) {
    case 2:
        return {QStringLiteral("1 = 1"), {}};
    case 1:
        return {QStringLiteral("c.saticino = ?"), {login.SaticiNo()}};
    default:
        return {QStringLiteral("c.carino = ?"), {login.CARINO()}};
    }
}

Table CustomerList(const AccountScope& scope, const QString& search, int stage) {
    QString sql = QStringLiteral("SELECT %1 %2 (%3)")
                      .arg(SelectList(kCustomerColumns), QLatin1String(kCustomerFrom), scope.where);
    QVariantList binds = scope.binds;
    if (stage == 1) {
        sql += QStringLiteral(" AND c.carino IN (SELECT carino FROM sepet)");
    } else if (stage >= 2) {
        sql += QStringLiteral(" AND c.carino IN (SELECT carino FROM siparis WHERE durum = ?)");
        binds << stage;
    }
    sql += QStringLiteral(" ORDER BY c.cariadi, c.carino");
    const QStringList words = SearchWords(search);
    QSqlQuery q = Run(sql, binds);
    Table table;
    AddColumns(table, kCustomerColumns);
    while (q.next())
        if (words.isEmpty() || Matches(q, words))
            AppendRow(table, 0, q, kCustomerColumns);
    return table;
}

int AccountsWithCart(const AccountScope& scope) {
    return RunScalar(QStringLiteral("SELECT COUNT(DISTINCT s.carino) FROM sepet s JOIN cari c ON c.carino = "
                                    "s.carino WHERE c.aktif = 1 AND (%1)")
                         .arg(scope.where),
                     scope.binds)
        .toInt();
}

std::optional<TMobilCariBilgisi> CustomerCard(int sirano, const QString& workstation) {
    QSqlQuery q = Run(QStringLiteral(R"(
        SELECT k.sirano, k.adi, '', k.mail, COALESCE(b.bilgisayarid, ''),
               COALESCE(c.carino, 0), COALESCE(c.carikod, ''), COALESCE(c.cariadi, ''),
               COALESCE(c.adres1, ''), COALESCE(c.adres2, ''), COALESCE(c.ilce, ''), COALESCE(c.sehir, ''),
               COALESCE(c.ulke, ''), COALESCE(c.tel1, ''), COALESCE(c.tel2, ''), COALESCE(c.gsm, ''),
               COALESCE(c.fax1, ''), COALESCE(c.fax2, ''), COALESCE(c.email, ''),
               COALESCE(c.vergidairesi, ''), COALESCE(c.vergino, ''), COALESCE(c.yetkili, ''),
               COALESCE(c.anagrup, ''), COALESCE(c.altgrup, ''), COALESCE(c.ozelkod, ''),
               COALESCE(t.adi, ''), COALESCE(t.mail, ''), COALESCE(t.telefon, '')
        FROM kullanici k
        LEFT JOIN bilgisayar b ON b.kullanici = k.sirano AND (b.bilgisayarid = ? OR ? = '')
        LEFT JOIN cari c ON c.carino = k.carino
        LEFT JOIN temsilci t ON t.saticino = COALESCE(k.saticino, c.saticino)
        WHERE (? <> 0 AND k.sirano = ?) OR (? = 0 AND b.bilgisayarid = ?)
        ORDER BY b.bilgisayarid)"),
                      {workstation, workstation, sirano, sirano, sirano, workstation});
    if (!q.next())
        return std::nullopt;
    TMobilCariBilgisi r;
    r.SetKULLANICIADI(q.value(1).toString());
    r.SetMAIL(q.value(3).toString());
    r.SetBILGISAYARID(q.value(4).toString().isEmpty() ? workstation : q.value(4).toString());
    r.SetCARINO(q.value(5).toInt());
    r.SetCARIKOD(q.value(6).toString());
    r.SetCARIADI(q.value(7).toString());
    r.SetADRES1(q.value(8).toString());
    r.SetADRES2(q.value(9).toString());
    r.SetILCE(q.value(10).toString());
    r.SetSEHIR(q.value(11).toString());
    r.SetULKE(q.value(12).toString());
    r.SetTEL1(q.value(13).toString());
    r.SetTEL2(q.value(14).toString());
    r.SetGSM(q.value(15).toString());
    r.SetFAX1(q.value(16).toString());
    r.SetFAX2(q.value(17).toString());
    r.SetEMAIL(q.value(18).toString());
    r.SetVERGIDAIRESI(q.value(19).toString());
    r.SetVERGINO(q.value(20).toString());
    r.SetYETKILI(q.value(21).toString());
    r.SetAnaGrup(q.value(22).toString());
    r.SetAltGrup(q.value(23).toString());
    r.SetOzelKod(q.value(24).toString());
    r.SetSATICIADI(q.value(25).toString());
    r.SetSATICIMAIL(q.value(26).toString());
    r.SetSATICITELEFON(q.value(27).toString());
    if (r.CARINO() != 0) {
        QSqlQuery totals = Run(QStringLiteral("SELECT COALESCE(SUM(borc), 0), COALESCE(SUM(alacak), 0) FROM "
                                              "carihareket WHERE carino = ?"),
                               {r.CARINO()});
        totals.next();
        r.SetTLBORC(totals.value(0).toDouble());
        r.SetTLALACAK(totals.value(1).toDouble());
        r.SetTLBAKIYE(Round2(r.TLBORC() - r.TLALACAK()));
    }
    return r;
}

} // namespace nervalo
