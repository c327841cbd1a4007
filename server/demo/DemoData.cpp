/*
 * Entry points of the demo generator. FillDemoData runs the parts inside one write transaction, in
 * an order where accounts and the catalogue come before the pictures, carts and orders that read
 * them. BindDemoWorkstation upserts a workstation row for user BAYI.
 */
#include "DemoData.h"
#include "store/Database.h"
#include "store/Schema.h"

namespace nervalo {

bool FillDemoData(int items, const QDate& today) {
    WriteTransaction tx;
    const int rows =
        RunScalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM stok) + (SELECT COUNT(*) FROM cari) + "
                                 "(SELECT COUNT(*) FROM kullanici)"))
            .toInt();
    // Any existing stock item, account or user stops the fill, and returning before tx.commit()
    // writes nothing.
    if (rows > 0)
        return false;
    demo::InsertAccounts();
    BulkLoadStock([items] { demo::InsertCatalogue(items); });
    demo::InsertItemPictures(items);
    demo::InsertPromotions();
    demo::InsertCarts(items);
    demo::InsertOrders(items, today);
    tx.commit();
    return true;
}

void BindDemoWorkstation(const QString& id) {
    WriteTransaction tx;
    const QVariant user = RunScalar(QStringLiteral("SELECT sirano FROM kullanici WHERE adi = 'BAYI'"));
    if (!user.isValid())
        throw StoreError("there is no demo user BAYI to bind the workstation to (start once with --demo)");
    Run(QStringLiteral("INSERT INTO bilgisayar (bilgisayarid, kullanici) VALUES (?, ?) "
                       "ON CONFLICT (bilgisayarid) DO UPDATE SET kullanici = excluded.kullanici"),
        {id, user});
    tx.commit();
}

} // namespace nervalo
