#pragma once
// Deterministic demo data: an auto-parts catalogue of any size with Turkish
// names, makes, models and OEM numbers, dozens of dealers with their
// discount rates, representatives, staff and dealer users bound to fixed
// workstations, carts, orders in every stage with partial deliveries,
// invoices, collections and card payments, announcements, advertisements,
// banners and the ticker. The same size gives the same data every time;
// dates count back from the day the data are generated.
//
// Fixed users (password "1234"): BAYI (type 3, workstation DEMO-BAYI), BAYI4
// (type 4, DEMO-BAYI4), TEMSILCI (type 1, DEMO-TEMSILCI), MUDUR (type 2,
// DEMO-MUDUR), PASIF (inactive, DEMO-PASIF).
#include <QDate>
#include <QString>

namespace nervalo {

// Fills the database of this thread's connection with `items` stock items
// and the rest, in one transaction, when it holds no accounts, users or
// items yet. Returns false (and writes nothing) when it already holds data.
// Throws StoreError. Pictures need a QGuiApplication.
bool FillDemoData(int items, const QDate& today = QDate::currentDate());

// Binds workstation `id` to the demo user BAYI (replacing an earlier binding
// of that id). Throws StoreError when there is no user BAYI.
void BindDemoWorkstation(const QString& id);

namespace demo {
// Items up to this number may have a picture.
inline constexpr int kItemsWithPictures = 300;

// Parts of the generator, each writing inside the caller's transaction.
void InsertAccounts();
void InsertCatalogue(int items);
void InsertItemPictures(int items);
void InsertPromotions();
void InsertCarts(int items);
void InsertOrders(int items, const QDate& today);
} // namespace demo

} // namespace nervalo
