#include "Accounts.h"
#include "Database.h"

namespace nervalo {

std::optional<TSonucBilgisi> FindLogin(const QString& workstation) {
    // A staff user's own representative comes first; a dealer's is the one
    // of the account. The account must be active too for AKTIF to be 1.
    QSqlQuery q = Run(QStringLiteral(R"(
        SELECT k.sirano, k.adi, k.sifre, k.mail, k.musteritipi,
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
    r.SetSIFRE(q.value(2).toString());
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

std::optional<DiscountRates> AccountDiscounts(int carino) {
    QSqlQuery q = Run(QStringLiteral("SELECT ind1, ind2, ind3, ind4 FROM cari WHERE carino = ?"), {carino});
    if (!q.next())
        return std::nullopt;
    return DiscountRates{q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(),
                         q.value(3).toDouble()};
}

} // namespace nervalo
