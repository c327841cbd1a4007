#include "Checks.h"
#include "Handlers.h"
#include "MethodError.h"
#include "records/RecordJson.h"
#include "store/Accounts.h"
#include "store/Database.h"
#include "store/Outbox.h"
#include "store/Passwords.h"
#include "store/SignInThrottle.h"
#include <QRandomGenerator>

namespace nervalo {

namespace {
constexpr int kFieldLength = 200;

// The sixteen texts both request mails start with, in parameter order.
const char* const kMailFields[] = {"idsi",         "baslik",  "firmaadi", "adres1",    "adres2", "ilce",
                                   "sehir",        "telefon", "fax",      "vd",        "vn",     "yetkili",
                                   "kullaniciadi", "sifre",   "mail",     "kargoambar"};

MailRequest ReadMail(const Args& args, const char* source, const QList<int>& required) {
    QStringList v;
    for (int i = 0; i < 16; ++i)
        v << TextArg(args, i, kMailFields[i], kFieldLength, i == 0 || required.contains(i));
    MailRequest r;
    r.source = QLatin1String(source);
    r.workstation = v[0];
    r.baslik = v[1];
    r.firmaadi = v[2];
    r.adres1 = v[3];
    r.adres2 = v[4];
    r.ilce = v[5];
    r.sehir = v[6];
    r.telefon = v[7];
    r.fax = v[8];
    r.vd = v[9];
    r.vn = v[10];
    r.yetkili = v[11];
    r.kullaniciadi = v[12];
    r.sifre = v[13];
    r.mail = v[14];
    r.kargoambar = v[15];
    if (required.contains(14) &&
        (!r.mail.contains(QLatin1Char('@')) || r.mail.trimmed().contains(QLatin1Char(' '))))
        throw Validation(QStringLiteral("parameter 15 (mail) must be a mail address"));
    if (const std::optional<TSonucBilgisi> login = FindLogin(r.workstation))
        r.carino = login->CARINO();
    return r;
}

// An answer whose name and password match nothing the client can type, and
// which names no account: the client shows its wrong-credentials message.
TSonucBilgisi Mismatch(const QString& workstation) {
    TSonucBilgisi record;
    record.SetBILGISAYARID(workstation);
    record.SetVarmi(true);
    const quint64 random[2] = {QRandomGenerator::system()->generate64(),
                               QRandomGenerator::system()->generate64()};
    record.SetSIFRE(
        QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex()));
    return record;
}

// Checked when the typed name is not the workstation's user, so a wrong name
// costs the same time as a wrong password and tells nothing.
const QString& DecoyHash() {
    static const QString hash = HashPassword(QStringLiteral("decoy"));
    return hash;
}

Session SessionOf(const TSonucBilgisi& login) {
    Session s;
    s.user = login.Sirano();
    s.name = login.ADI();
    s.type = login.MusteriTipi();
    s.workstation = login.BILGISAYARID();
    s.carino = login.MusteriTipi() == 3 || login.MusteriTipi() == 4 ? login.CARINO() : 0;
    s.saticino = login.SaticiNo();
    return s;
}

// The sign-in: the typed credentials against the user bound to the
// workstation. A match answers the login record with FSIFRE as typed (the
// client compares it) and, for an active user, opens a session.
TSonucBilgisi SignIn(const QString& workstation, Caller& caller, double idleDays) {
    const std::optional<TSonucBilgisi> bound = FindLogin(workstation);
    if (!bound) { // the client sends unknown workstations to the request form
        TSonucBilgisi unknown;
        unknown.SetBILGISAYARID(workstation);
        return unknown;
    }
    if (!caller.hasCredentials)
        return Mismatch(workstation);
    const double now = Now();
    if (const int wait = SignInWait(caller.user, caller.peer, now); wait > 0) {
        qWarning("nervalo-server: sign-in of %s from %s refused: too many failures, %d s to wait",
                 qPrintable(caller.user), qPrintable(caller.peer), wait);
        throw MethodError(429, QStringLiteral("ETooManyRequests"),
                          QStringLiteral("too many failed sign-ins: try again in %1 seconds").arg(wait));
    }
    const bool sameUser = caller.user == bound->ADI();
    const bool verified =
        VerifyPassword(sameUser ? PasswordHashOf(bound->Sirano()) : DecoyHash(), caller.password) && sameUser;
    if (!verified) {
        const int failures = RecordSignInFailure(caller.user, caller.peer, now);
        qWarning("nervalo-server: sign-in of %s from %s at workstation %s failed (%d in a row)",
                 qPrintable(caller.user), qPrintable(caller.peer), qPrintable(workstation), failures);
        return Mismatch(workstation);
    }
    RecordSignInSuccess(caller.user);
    TSonucBilgisi record = *bound;
    record.SetSIFRE(caller.password);
    if (record.AKTIF() == 1)
        caller.issuedToken = OpenSession(SessionOf(record), now, idleDays);
    return record;
}

QJsonValue Queue(const MailRequest& request) {
    WriteTransaction tx;
    const int number = QueueMail(request, Now());
    tx.commit();
    return QJsonValue(number);
}
} // namespace

void RegisterSignInMethods(Dispatcher& dispatcher, const MethodSettings& settings) {
    // An unknown workstation still gets a record (Varmi false, the identifier
    // echoed): the client sends such workstations to the request form. A
    // known one without matching credentials gets a record that matches
    // nothing (the client says the name or password is wrong).
    // FVersion is always the server's, so a client that must update does so
    // before anything else.
    dispatcher.handle("BuyukGetir", [settings](const Args& args) -> MethodResult {
        const QString workstation = TextArg(args, 0, "idsi", kFieldLength);
        TSonucBilgisi record = SignIn(workstation, args.caller(), settings.sessionIdleDays);
        record.SetVersion(settings.clientVersion);
        return QJsonValue(Marshal(record));
    });

    // User number 0 asks for the user of the workstation; null when nobody
    // is bound to it.
    dispatcher.handle("MobilCariBilgisiGetir", [](const Args& args) -> MethodResult {
        const int sirano = IntegerArg(args, 0, "sirano", 0, std::numeric_limits<int>::max());
        const QString workstation = TextArg(args, 1, "_idsi", kFieldLength);
        if (sirano == 0 && workstation.trimmed().isEmpty())
            throw InvalidParams(
                QStringLiteral("give a user number (parameter 1) or a workstation (parameter 2)"));
        const std::optional<TMobilCariBilgisi> card = CustomerCard(sirano, workstation);
        return card ? QJsonValue(Marshal(*card)) : QJsonValue();
    });

    // The password-change request: the boxes the client requires, required here too.
    dispatcher.handle(
        "MailGonserCari",
        [](const Args& args) -> MethodResult {
            return Queue(ReadMail(args, "MailGonserCari", {1, 2, 3, 5, 6, 7, 11, 12, 13, 14}));
        },
        Effect::Writes);

    dispatcher.handle(
        "MailGonserCariNormal",
        [](const Args& args) -> MethodResult {
            MailRequest request = ReadMail(args, "MailGonserCariNormal", {1});
            request.konu = TextArg(args, 16, "konu", 4000, true);
            return Queue(request);
        },
        Effect::Writes);
}

} // namespace nervalo
