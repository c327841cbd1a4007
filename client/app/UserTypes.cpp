/*
 * Decides which controls each user type sees, and which grid columns a column element covers.
 * UserTypeRule gives a three-way verdict from MusteriTipi and an element. ColumnsOf lists the grid
 * and field pairs that a caller applies that verdict to.
 */
#include "UserTypes.h"

namespace nervalo {

Visibility UserTypeRule(int musteriTipi, UserElement element) {
    // Staff elements are Shown for types 1 and 2 and otherwise left alone; for example type 2 with
    // KalanColumns gives Shown, and type 5 gives Unchanged.
    const bool staff = musteriTipi == 1 || musteriTipi == 2;
    switch (element) {
    case UserElement::MusteriTus:
    case UserElement::KalanColumns:
    case UserElement::SiparisColumns:
        return staff ? Visibility::Shown : Visibility::Unchanged;
    case UserElement::RaporlarMenu:
        if (staff)
            return Visibility::Shown;
        // RaporlarMenu is the one element with all three outcomes: Shown for 1 and 2, Hidden for 3
        // and 4, and Unchanged for any other value.
        return musteriTipi == 3 || musteriTipi == 4 ? Visibility::Hidden : Visibility::Unchanged;
    case UserElement::SepetDurumColumn:
        return musteriTipi == 3 ? Visibility::Hidden : Visibility::Unchanged;
    case UserElement::KampanyaliTab:
    case UserElement::KampFiyatColumns:
    case UserElement::KColumns:
        return musteriTipi == 4 ? Visibility::Hidden : Visibility::Unchanged;
    }
    // An element value outside the enumeration falls out of the switch and changes nothing.
    return Visibility::Unchanged;
}

QList<UserTypeColumn> ColumnsOf(UserElement element) {
    const QString stock = QStringLiteral("cxGrid1"), cart = QStringLiteral("cxGrid2"),
                  fresh = QStringLiteral("cxGrid6"), campaign = QStringLiteral("cxkampanyali");
    switch (element) {
    case UserElement::KalanColumns: {
        const QString k = QStringLiteral("KALAN");
        return {{stock, k}, {campaign, k}, {fresh, k}, {cart, k}};
    }
    case UserElement::SiparisColumns: {
        const QString a = QStringLiteral("ALINANSIPARIS"), v = QStringLiteral("VERILENSIPARIS");
        return {{stock, a}, {stock, v}, {fresh, a}, {fresh, v}, {campaign, a}, {campaign, v}};
    }
    case UserElement::SepetDurumColumn:
        return {{cart, QStringLiteral("DURUM")}};
    case UserElement::KampFiyatColumns: {
        const QString k = QStringLiteral("KAMPFIYAT");
        return {{stock, k}, {fresh, k}};
    }
    case UserElement::KColumns:
        return {{stock, QStringLiteral("K")}, {fresh, QStringLiteral("K")}};
    case UserElement::MusteriTus:
    case UserElement::RaporlarMenu:
    case UserElement::KampanyaliTab:
        break;
    }
    // The three non-column elements break out of the switch and get an empty list.
    return {};
}

} // namespace nervalo
