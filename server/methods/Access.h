#pragma once
// Who may call what: one rule per remote method, the only place the server
// decides it. The dispatcher applies the rule to every call before its
// handler runs; tests and docs/authorization.md are driven by the same table.
//
// Every method but BuyukGetir needs a session (401 EUnauthorized without a
// valid one). Then, by the session, never by what the caller sends:
// - a dealer (user types 3 and 4) reaches only his own account: every
//   account number, the login record's FCARINO and every order, cart line,
//   invoice, collection and card payment a call names must be his (403
//   EForbidden otherwise);
// - staff (types 1 and 2) reach any account; a rule may ask for a manager
//   (type 2), as price changes do;
// - the login record's user fields (user, user type, representative,
//   workstation), the user-type parameter and the giver's user number are
//   replaced by the session's, so a forged FMusteriTipi changes nothing.
#include "Args.h"
#include <QStringView>
#include <vector>

namespace nervalo {

enum class Audience {
    Public,   // answers without a session (the sign-in itself)
    SignedIn, // any signed-in user
    Manager,  // user type 2 only
};

enum class Guard {
    Account,        // an account number: a dealer's own
    AccountOrAny,   // an account number where 0 means "the owner of the id": 0 or a dealer's own
    Login,          // a login record: user fields from the session; a dealer's FCARINO his own
    UserType,       // the caller's user type: replaced by the session's
    Giver,          // the giver's user number: replaced by the session's user
    Order,          // an order number: of a dealer's own account
    CartLine,       // a cart line number: of a dealer's own account
    Invoice,        // an invoice number: of a dealer's own account
    Collection,     // a collection number: of a dealer's own account
    CardPayment,    // a card-payment number: of a dealer's own account
    CardUser,       // a user number for the customer card: 0 or a dealer's own
    OwnWorkstation, // a workstation identifier: empty or a dealer's own
};

struct ArgGuard {
    int param; // input position, 0-based
    Guard guard;
};

struct AccessRule {
    const char* method;
    Audience audience;
    std::vector<ArgGuard> guards;
};

// The rules, one per catalogue method, in catalogue order.
const std::vector<AccessRule>& AccessRules();
// The rule of `method`; nullptr when there is none.
const AccessRule* FindAccessRule(QStringView method);

// Throws MethodError 401 EUnauthorized when `rule` needs a session and
// `caller` has none.
void RequireSession(const AccessRule& rule, const Caller& caller);

// Applies `rule` to a call whose session the dispatcher has looked up in
// args.caller(): throws MethodError 401 EUnauthorized (no session where one
// is needed) or 403 EForbidden (the caller may not reach what the call
// names), and puts the session's values into the guarded parameters.
void Authorize(const AccessRule& rule, Args& args);

// A login record for `session`: user, user type, representative and
// workstation fields from it, CARINO the dealer's account (0 for staff).
TSonucBilgisi SessionLogin(const Session& session);

} // namespace nervalo
