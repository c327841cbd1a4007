#pragma once
// Deterministic demo data: an auto-parts catalogue of any size with Turkish
// names, makes, models and OEM numbers, a few dealers with their discount
// rates, representatives, staff and dealer users bound to fixed workstations,
// and a few cart lines. The same size gives the same data every time.
//
// Fixed users (password "1234"): BAYI (type 3, workstation DEMO-BAYI), BAYI4
// (type 4, DEMO-BAYI4), TEMSILCI (type 1, DEMO-TEMSILCI), MUDUR (type 2,
// DEMO-MUDUR), PASIF (inactive, DEMO-PASIF).
#include <QString>

namespace nervalo {

// Fills the database of this thread's connection with `items` stock items
// and the rest, in one transaction, when it holds no accounts, users or
// items yet. Returns false (and writes nothing) when it already holds data.
// Throws StoreError.
bool FillDemoData(int items);

// Binds workstation `id` to the demo user BAYI (replacing an earlier binding
// of that id). Throws StoreError when there is no user BAYI.
void BindDemoWorkstation(const QString& id);

namespace demo {
// Parts of the generator, each writing inside the caller's transaction.
void InsertAccounts();
void InsertCatalogue(int items);
void InsertCarts(int items);
} // namespace demo

} // namespace nervalo
