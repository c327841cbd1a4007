/*
 * Applies the per-method access table. BuildRules fills it once, and FindAccessRule looks a method
 * up in it by name. RequireSession refuses calls that have no session. Authorize checks the
 * Manager audience, then checks each guarded argument of a dealer (types 3 and 4) against the
 * session. Last, for every caller, it overwrites Login, UserType and Giver arguments with the
 * session's values. Document guards read the owning account from the database. Refusals are thrown
 * as MethodError values.
 */
#include "Access.h"
#include "MethodError.h"
#include "catalogue/Catalogue.h"
#include "store/Database.h"

namespace nervalo {

namespace {
using A = Audience;
using G = Guard;

MethodError Unauthorized(const QString& message) {
    return {401, QStringLiteral("EUnauthorized"), message};
}
MethodError Forbidden(const QString& message) {
    return {403, QStringLiteral("EForbidden"), message};
}

// Only types 3 and 4 go through CheckDealer; any other session type is treated as staff and
// reaches any account.
bool IsDealer(const Session& s) {
    return s.type == 3 || s.type == 4;
}

// The account owning document `id` of the guarded kind; nullopt when there
// is no such document (the handler then answers its own "there is no …").
std::optional<int> OwnerOf(Guard guard, int id) {
    // Each document kind maps to one lookup of its owning account by number; non-document guards
    // give nullopt without touching the database.
    const char* sql = nullptr;
    switch (guard) {
    case G::Order:
        sql = "SELECT carino FROM siparis WHERE idno = ?";
        break;
    case G::CartLine:
        sql = "SELECT carino FROM sepet WHERE sirano = ?";
        break;
    case G::Invoice:
        sql = "SELECT carino FROM fatura WHERE idno = ?";
        break;
    case G::Collection:
        sql = "SELECT carino FROM tahsilat WHERE idno = ?";
        break;
    case G::CardPayment:
        sql = "SELECT carino FROM sanalpos WHERE sirano = ?";
        break;
    default:
        return std::nullopt;
    }
    // An invalid QVariant means no row matched, so the caller gets nullopt rather than an owner of
    // 0.
    const QVariant owner = RunScalar(QLatin1String(sql), {id});
    return owner.isValid() ? std::optional<int>(owner.toInt()) : std::nullopt;
}

// Counts only input parameters, skipping out ones, so `i` matches an ArgGuard position. For
// example, with params (in a, out b, in c) and i = 1, this gives "parameter 2 (c)". It falls back
// to the bare number when there are fewer inputs.
QString Param(const MethodSpec& method, int i) {
    int input = 0;
    for (const ParamSpec& p : method.params) {
        if (p.out)
            continue;
        if (input++ == i)
            return QStringLiteral("parameter %1 (%2)").arg(i + 1).arg(QLatin1String(p.name));
    }
    return QStringLiteral("parameter %1").arg(i + 1);
}

// What a dealer's call names must be his; staff pass.
void CheckDealer(const MethodSpec& method, const ArgGuard& g, const Args& args, const Session& s) {
    const auto refuse = [&] {
        throw Forbidden(
            QStringLiteral("%1 names what user %2 may not reach").arg(Param(method, g.param), s.name));
    };
    switch (g.guard) {
    case G::Account:
        if (args.integer(g.param) != s.carino)
            refuse();
        break;
    // 0 is let through as "any". In the one rule that uses this guard, the order number at
    // position 1 is guarded separately.
    case G::AccountOrAny:
        if (args.integer(g.param) != 0 && args.integer(g.param) != s.carino)
            refuse();
        break;
    case G::Login:
        // Compares the login record's CARINO with the session account; args.login throws if that
        // position holds no record.
        if (args.login(g.param).CARINO() != s.carino)
            refuse();
        break;
    case G::CardUser:
        if (args.integer(g.param) != 0 && args.integer(g.param) != s.user)
            refuse();
        break;
    case G::OwnWorkstation:
        if (!args.text(g.param).isEmpty() && args.text(g.param) != s.workstation)
            refuse();
        break;
    case G::Order:
    case G::CartLine:
    case G::Invoice:
    case G::Collection:
    case G::CardPayment:
        // A document that does not exist passes here, so the handler answers its own "there is no
        // …" instead of 403. One that exists must belong to the dealer's account.
        if (const std::optional<int> owner = OwnerOf(g.guard, args.integer(g.param));
            owner && *owner != s.carino)
            refuse();
        break;
    // Nothing to check: Substitute overwrites these parameters for every caller.
    case G::UserType:
    case G::Giver:
        break;
    }
}

// The session's values in place of what the caller sent.
void Substitute(const ArgGuard& g, Args& args, const Session& s) {
    switch (g.guard) {
    case G::Login: {
        // Starts from the session's record, so user, type, representative and workstation always
        // come from the session. Only the account (staff only) and the two account description
        // fields are taken from what the caller sent.
        TSonucBilgisi login = SessionLogin(s);
        if (!IsDealer(s)) // staff act for the account they chose
            login.SetCARINO(args.login(g.param).CARINO());
        login.SetCariAdi(args.login(g.param).CariAdi());
        login.Setcarikod(args.login(g.param).carikod());
        args.replaceLogin(g.param, login);
        break;
    }
    case G::UserType:
        // For values in range, the caller's number is still discarded; a type-3 dealer sending 2
        // ends up with 3.
        if (args.integer(g.param) < 1 || args.integer(g.param) > 4) // bad input still gets its clear error
            throw MethodError(
                400, QStringLiteral("EInvalidParams"),
                QStringLiteral("parameter %1 must be a user type from 1 to 4").arg(g.param + 1));
        args.replace(g.param, s.type);
        break;
    case G::Giver:
        args.replace(g.param, s.user);
        break;
    default:
        break;
    }
}

// Guard positions count input parameters from 0, as Param does. An empty guard list means only the
// audience is checked. BuyukGetir is the one Public entry, and BakiyeFiyatDegistir the one Manager
// entry.
std::vector<AccessRule> BuildRules() {
    return {
        {"SepetVer2", A::SignedIn, {{0, G::Account}}},
        {"OncekiSiparisler", A::SignedIn, {{0, G::Account}}},
        {"CariEkstreVer", A::SignedIn, {{0, G::Account}}},
        {"KampanyaliVer2", A::SignedIn, {{0, G::Account}, {1, G::UserType}}},
        {"BakiyelerVer2", A::SignedIn, {{0, G::Account}}},
        {"BuyukGetir", A::Public, {}},
        {"ResimVer5", A::SignedIn, {}},
        {"SAnalPosPdfVer", A::SignedIn, {{0, G::CardPayment}}},
        {"StokAraGetir", A::SignedIn, {{1, G::Login}}},
        {"YenilerVer2", A::SignedIn, {{0, G::Account}}},
        {"TeslimVer", A::SignedIn, {}},
        {"KargoVer", A::SignedIn, {}},
        {"KargolarVer", A::SignedIn, {}},
        {"SepetEkle2", A::SignedIn, {{0, G::Login}, {1, G::Account}, {9, G::Giver}}},
        {"SepetGuncelle2", A::SignedIn, {{0, G::Login}, {1, G::Account}, {9, G::Giver}, {10, G::CartLine}}},
        {"SepetHepsiniSil", A::SignedIn, {{0, G::Login}}},
        {"SepetSatirSil", A::SignedIn, {{0, G::Login}, {1, G::CartLine}}},
        {"SiparisKaydet", A::SignedIn, {{0, G::Login}, {1, G::Account}, {5, G::Giver}}},
        {"SiparisAyrintisi2", A::SignedIn, {{0, G::Account}, {1, G::Order}}},
        {"FaturaGetir", A::SignedIn, {{0, G::Account}, {1, G::Invoice}}},
        {"FaturaAltGetir", A::SignedIn, {{0, G::Invoice}}},
        {"Tahsilat", A::SignedIn, {{0, G::Collection}}},
        {"SanalposSiranoVer", A::SignedIn, {{0, G::Collection}}},
        {"BakiyeDuzenle", A::SignedIn, {{0, G::Login}}},
        {"BakiyeDegistir", A::SignedIn, {{0, G::Login}}},
        {"BakiyeFiyatDegistir", A::Manager, {{0, G::Login}}},
        {"SiparisAytintisiDip", A::SignedIn, {{0, G::AccountOrAny}, {1, G::Order}}},
        {"CariAra", A::SignedIn, {{0, G::Login}}},
        {"SepetSayisi", A::SignedIn, {{0, G::Login}}},
        {"TusSonuclariVer", A::SignedIn, {{0, G::Login}}},
        {"CariSepetVer", A::SignedIn, {{0, G::Login}}},
        {"KayanYaziGetir", A::SignedIn, {}},
        {"BannerResimVer", A::SignedIn, {}},
        {"BannerResimVer2", A::SignedIn, {}},
        {"BannerResimVer3", A::SignedIn, {}},
        {"RaporGetir", A::SignedIn, {{3, G::Account}}},
        {"BalonGetir", A::SignedIn, {{0, G::Login}}},
        {"TumSiparislerVer", A::SignedIn, {{0, G::Account}}},
        {"SepetSecimGuncelle", A::SignedIn, {{0, G::CartLine}}},
        {"MailGonserCari", A::SignedIn, {{0, G::OwnWorkstation}}},
        {"MailGonserCariNormal", A::SignedIn, {{0, G::OwnWorkstation}}},
        {"MobilCariBilgisiGetir", A::SignedIn, {{0, G::CardUser}, {1, G::OwnWorkstation}}},
        {"AcilisReklamAdet", A::SignedIn, {}},
        {"AcilisREklamVer", A::SignedIn, {}},
        {"AcilisEkranlarVer2", A::SignedIn, {}},
        {"RaporAlinanSiparisler", A::SignedIn, {{0, G::Login}}},
        {"RaporEnCokSatilanStoklar", A::SignedIn, {{0, G::Login}}},
        {"CariVadeGunGecmismiBul", A::SignedIn, {{0, G::Account}}},
        {"StokHareketVer", A::SignedIn, {{0, G::Account}}},
    };
}
} // namespace

const std::vector<AccessRule>& AccessRules() {
    // A function-local static is initialised once, even under concurrent first calls, so every
    // caller shares one table.
    static const std::vector<AccessRule> rules = BuildRules();
    return rules;
}

// Linear scan with an exact, case-sensitive match; the first entry with that name wins.
const AccessRule* FindAccessRule(QStringView method) {
    for (const AccessRule& r : AccessRules())
        if (method == QLatin1String(r.method))
            return &r;
    return nullptr;
}

TSonucBilgisi SessionLogin(const Session& s) {
    TSonucBilgisi login;
    login.SetSirano(s.user);
    login.SetADI(s.name);
    login.SetMusteriTipi(s.type);
    login.SetSaticiNo(s.saticino);
    login.SetBILGISAYARID(s.workstation);
    login.SetCARINO(s.carino);
    login.SetAKTIF(1);
    login.SetVarmi(true);
    return login;
}

void RequireSession(const AccessRule& rule, const Caller& caller) {
    if (rule.audience == A::Public || caller.session)
        return;
    // An empty token means the caller never signed in. A token without a session means it expired
    // or was revoked, hence the two messages.
    throw Unauthorized(
        caller.token.isEmpty()
            ? QStringLiteral("%1 needs a session: sign in first").arg(QLatin1String(rule.method))
            : QStringLiteral("the session has ended: sign in again"));
}

void Authorize(const AccessRule& rule, Args& args) {
    if (rule.audience == A::Public)
        return;
    const Caller& caller = args.caller();
    // Throws when there is no session, so the dereference below only happens with one.
    RequireSession(rule, caller);
    const Session& s = *caller.session;
    // Checked before the dealer branch, so dealers calling a Manager method get 403 here.
    if (rule.audience == A::Manager && s.type != 2)
        throw Forbidden(
            QStringLiteral("only a manager (user type 2) may call %1").arg(QLatin1String(rule.method)));
    const MethodSpec* method = FindMethod(QLatin1String(rule.method));
    // Every dealer check runs before any substitution, so the checks see the values as the caller
    // sent them.
    if (IsDealer(s))
        for (const ArgGuard& g : rule.guards)
            CheckDealer(*method, g, args, s);
    // Runs for staff too, so no caller's forged user fields survive.
    for (const ArgGuard& g : rule.guards)
        Substitute(g, args, s);
}

} // namespace nervalo
