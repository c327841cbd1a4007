#include "DemoData.h"
#include "store/Database.h"

namespace nervalo {

bool FillDemoData(int items) {
    WriteTransaction tx;
    const int rows =
        RunScalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM stok) + (SELECT COUNT(*) FROM cari) + "
                                 "(SELECT COUNT(*) FROM kullanici)"))
            .toInt();
    if (rows > 0)
        return false;
    demo::InsertAccounts();
    demo::InsertCatalogue(items);
    demo::InsertCarts(items);
    tx.commit();
    return true;
}

void BindDemoWorkstation(const QString& id) {
    WriteTransaction tx;
    const QVariant user = RunScalar(QStringLiteral("SELECT sirano FROM kullanici WHERE adi = 'BAYI'"));
    if (!user.isValid())
        throw StoreError("there is no demo user BAYI to bind the workstation to (start once with --demo)");
    Run(QStringLiteral("INSERT OR REPLACE INTO bilgisayar (bilgisayarid, kullanici) VALUES (?, ?)"),
        {id, user});
    tx.commit();
}

} // namespace nervalo
