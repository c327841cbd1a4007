#include "Checks.h"
#include "Handlers.h"
#include "MethodError.h"
#include "records/RecordJson.h"
#include "store/Accounts.h"
#include "store/Database.h"
#include "store/Outbox.h"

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

QJsonValue Queue(const MailRequest& request) {
    WriteTransaction tx;
    const int number = QueueMail(request, Now());
    tx.commit();
    return QJsonValue(number);
}
} // namespace

void RegisterSignInMethods(Dispatcher& dispatcher, const MethodSettings& settings) {
    // An unknown workstation still gets a record (Varmi false, the identifier
    // echoed): the client sends such workstations to the request form.
    dispatcher.handle("BuyukGetir", [version = settings.clientVersion](const Args& args) -> MethodResult {
        const QString workstation = TextArg(args, 0, "idsi", kFieldLength);
        TSonucBilgisi record = FindLogin(workstation).value_or(TSonucBilgisi());
        record.SetBILGISAYARID(workstation);
        record.SetVersion(version);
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
