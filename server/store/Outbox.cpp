/*
 * Stores a dealer's request mail in the istek outbox under a fresh number, keeping a requested
 * password only as its hash.
 */
#include "Outbox.h"
#include "Database.h"
#include "Passwords.h"

namespace nervalo {

int QueueMail(const MailRequest& r, double when) {
    const int sirano = NextId("istek", "istek", "sirano");
    // Values bind by position in the column order, so a new column needs its value at the same
    // place; an empty password stays empty, since hashing it would still give a non-empty hash.
    Run(QStringLiteral(R"(
        INSERT INTO istek (sirano, zaman, kaynak, bilgisayarid, baslik, firmaadi, adres1, adres2, ilce, sehir,
                           telefon, fax, vd, vn, yetkili, kullaniciadi, sifreozet, mail, kargoambar,
                           konu, carino)
        VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"),
        {sirano,
         when,
         r.source,
         r.workstation,
         r.baslik,
         r.firmaadi,
         r.adres1,
         r.adres2,
         r.ilce,
         r.sehir,
         r.telefon,
         r.fax,
         r.vd,
         r.vn,
         r.yetkili,
         r.kullaniciadi,
         r.sifre.isEmpty() ? QString() : HashPassword(r.sifre),
         r.mail,
         r.kargoambar,
         r.konu,
         r.carino});
    return sirano;
}

} // namespace nervalo
