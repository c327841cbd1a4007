#pragma once
// Users, their workstations and current accounts.
#include "Pricing.h"
#include "codec/Table.h"
#include "records/baglanti.h"
#include "records/mobilstok.h"
#include <optional>

namespace nervalo {

// The login record of the user bound to `workstation`: user, current
// account and representative fields filled, Varmi true, SIFRE empty (no
// password ever leaves the database). Staff users without an account of
// their own get CARINO 0. nullopt for an unknown workstation. The caller
// sets Version.
std::optional<TSonucBilgisi> FindLogin(const QString& workstation);

// The stored argon2id hash of user `sirano`'s password; empty when none.
QString PasswordHashOf(int sirano);

// The four discount rates of current account `carino`; nullopt when unknown.
std::optional<DiscountRates> AccountDiscounts(int carino);

// Which current accounts a signed-in user sees: a manager (type 2) all of
// them, a representative (type 1) those he looks after, a dealer (types 3
// and 4) his own.
struct AccountScope {
    QString where; // an SQL condition on the alias c (cari)
    QVariantList binds;
};
AccountScope ScopeOf(const TSonucBilgisi& login);

// The customer list of the staff's customer selection, ordered by name:
// every account in scope whose code, name, contact, district, city, special
// code, tax number or telephone holds each folded word of `search` (all of
// them for a blank search), or, with `stage` 1..7 instead, the accounts with
// cart lines (1) or with orders in that stage (2..7).
Table CustomerList(const AccountScope& scope, const QString& search, int stage = 0);

// How many accounts in scope have cart lines.
int AccountsWithCart(const AccountScope& scope);

// The customer card of user `sirano`, or, when it is 0, of the user bound
// to `workstation`; nullopt when there is no such user. SIFRE stays empty.
std::optional<TMobilCariBilgisi> CustomerCard(int sirano, const QString& workstation);

} // namespace nervalo
