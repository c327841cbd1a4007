#pragma once
// The client-side arithmetic of the account statement: the kind of a
// movement, the running balance written into every row, and the shape the
// loaded statement is given so that the balance walk can write into it.
#include "kit/ClientDataSet.h"
#include <QString>

namespace nervalo {

// The window a statement row opens: 1 the collection ("Tahsilat", "Tediye",
// exactly), 2 the invoice (any other text containing "Fatura"), 0 none.
// Exact and case-sensitive: "Tahsilat " and "fatura" open nothing.
int HareketTuruBul(const QString& turadi);

// Writes the running balance into every row of `ekstre`, in dataset order:
// balance += BORC − ALACAK in plain floating point (no rounding), written
// into BAKIYE, and D := "B" above 0, "A" below 0, " " at exactly 0. Each row
// goes through Edit/Post with the controls disabled; the dataset ends on its
// first row. A closed dataset is left alone. A missing or null BORC/ALACAK
// counts as 0. Needs the BAKIYE and D fields (EkstreHazirla adds them).
void BakiyeHesapla(ClientDataSet& ekstre);

// The statement as loaded from the server, ready for BakiyeHesapla: BAKIYE
// becomes a Float column and D a Text column of " " in every row (added at
// the end when the server sent none, replaced when it sent another type).
// Their values are the client's own, never sent back; giving every D cell
// its one-character width up front keeps the row-by-row rewrite in place.
Table EkstreHazirla(Table gelen);

} // namespace nervalo
