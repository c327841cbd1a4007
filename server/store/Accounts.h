#pragma once
// Users, their workstations and current accounts.
#include "Pricing.h"
#include "records/baglanti.h"
#include <optional>

namespace nervalo {

// The login record of the user bound to `workstation`: user, current
// account and representative fields filled, Varmi true. Staff users without
// an account of their own get CARINO 0. nullopt for an unknown workstation.
// The caller sets Version.
std::optional<TSonucBilgisi> FindLogin(const QString& workstation);

// The four discount rates of current account `carino`; nullopt when unknown.
std::optional<DiscountRates> AccountDiscounts(int carino);

} // namespace nervalo
