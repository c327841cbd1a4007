#pragma once
// The user-type table: which controls the signed-in user sees, decided once
// right after sign-in from the login record's MusteriTipi. Types 1 and 2 are
// the distributor's staff, 3 and 4 dealers; other values change nothing.
#include <QList>
#include <QString>

namespace nervalo {

enum class UserElement {
    MusteriTus,       // button "Başka Cari Seç" in the search bar
    KalanColumns,     // KALAN in the stock, campaign, new-products and cart grids
    SiparisColumns,   // ALINANSIPARIS, VERILENSIPARIS in the stock, new-products, campaign grids
    RaporlarMenu,     // general-menu item "Raporlar"
    SepetDurumColumn, // DURUM of the cart grid
    KampanyaliTab,    // tab "Kampanyalı Stoklar" (hidden = removed from the tab row)
    KampFiyatColumns, // KAMPFIYAT of the stock and new-products grids
    KColumns,         // K ("Kampanyalı") of the stock and new-products grids
};
inline constexpr UserElement kUserElements[] = {UserElement::MusteriTus,       UserElement::KalanColumns,
                                                UserElement::SiparisColumns,   UserElement::RaporlarMenu,
                                                UserElement::SepetDurumColumn, UserElement::KampanyaliTab,
                                                UserElement::KampFiyatColumns, UserElement::KColumns};

enum class Visibility { Unchanged, Shown, Hidden };

Visibility UserTypeRule(int musteriTipi, UserElement element);

// A column of one of the main window's grids, by grid and field name.
struct UserTypeColumn {
    QString grid;
    QString column;
    bool operator==(const UserTypeColumn&) const = default;
};
// The grid columns an element stands for (empty for non-column elements).
QList<UserTypeColumn> ColumnsOf(UserElement element);

} // namespace nervalo
