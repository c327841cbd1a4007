#pragma once
// Cart lines of the current accounts. The functions do not open transactions
// of their own: a handler checks and writes inside one WriteTransaction.
#include "Pricing.h"
#include "codec/Table.h"
#include <QString>
#include <optional>

namespace nervalo {

struct CartLineInput {
    int carino = 0;
    int stokno = 0;
    QString barkod;
    QString stokadi;
    int miktar = 0;
    double kdv = 0;
    double fiyat = 0;
    DiscountRates rates{};
    int verenid = 0;  // the user who wrote the line
    int kampanya = 0; // the item was added at its campaign terms
};

// A new cart line number (inside the caller's transaction).
int NextCartLineNumber();

// The item of line `sirano` of `carino`; nullopt when the account has no such line.
std::optional<int> CartLineItem(int carino, int sirano);

// Adds a line with amounts computed from quantity, price, rates and VAT,
// unselected, dated `when` (a day count from 1899-12-30). Returns its SIRANO.
int InsertCartLine(const CartLineInput& line, double when);

// Rewrites line `sirano` of account line.carino (selection and date stay).
// False when the account has no such line.
bool UpdateCartLine(int sirano, const CartLineInput& line);

// Deletes line `sirano` of `carino`, keeping `reason` in the deletion log.
// False when the account has no such line.
bool DeleteCartLine(int carino, int sirano, const QString& reason, double when);

// Deletes every line of `carino` (logged with an empty reason); returns how many.
int ClearCart(int carino, double when);

// Stores the selection flag (0 or 1) of line `sirano`; false when there is no such line.
bool SetCartLineSelected(int sirano, int sec);

// The cart data packet of `carino`, oldest line first: the line with its
// amounts, the item's texts and state, the account, and INDIRIMYAZI last.
Table CartLines(int carino);

} // namespace nervalo
