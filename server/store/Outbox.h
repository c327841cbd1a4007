#pragma once
// Request mails: registration, password-change and free-text requests of
// the dealers, kept in an outbox until the distributor's mail process sends
// them.
#include <QString>

namespace nervalo {

struct MailRequest {
    QString source; // the remote method or web form that sent it
    QString workstation;
    QString baslik, firmaadi, adres1, adres2, ilce, sehir, telefon, fax, vd, vn, yetkili, kullaniciadi, sifre,
        mail, kargoambar, konu;
    int carino = 0;
};

// Stores `request` dated `when`; returns its number. Inside the caller's
// WriteTransaction. A requested password is stored only as its hash, for
// the operator to apply (--apply-password-request).
int QueueMail(const MailRequest& request, double when);

} // namespace nervalo
