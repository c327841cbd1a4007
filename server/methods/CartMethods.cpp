/*
 * Registers the cart handlers: reading a current account's cart lines, adding and updating a line,
 * deleting one or all lines of the login record's account, and setting a line's selected flag.
 * Adding and updating both read the line through ReadLine, which checks only ranges and lengths.
 * They then open a write transaction and call ApplyTerms, which checks the account and item
 * against the database and overwrites the VAT, and for non-staff callers also the price, the rates
 * and the kampanya flag, before the line is stored. Every write handler reaches tx.commit() only
 * after its store call succeeded; a thrown error skips the commit.
 */
#include "Checks.h"
#include "Handlers.h"
#include "MethodError.h"
#include "store/Accounts.h"
#include "store/Cart.h"
#include "store/Database.h"
#include "store/Stock.h"

namespace nervalo {

namespace {
// Upper bound passed to WholeArg for miktar, so quantities from 1 to 1000000 are accepted.
constexpr double kMaxQuantity = 1000000;

// Input positions shared by SepetEkle2 and SepetGuncelle2.
enum LineParam {
    // The values are the 0-based input positions, so Login is 0 and Ind4 is 13. Position 10
    // (Tenth) means the kampanya flag in SepetEkle2 and the cart line number in SepetGuncelle2.
    // The rates are not adjacent: ind1 is 8, and ind2 to ind4 are 11 to 13.
    Login,
    Carino,
    Stokno,
    Barkod,
    Stokadi,
    Miktar,
    Kdv,
    Fiyat,
    Ind1,
    Verenid,
    Tenth,
    Ind2,
    Ind3,
    Ind4
};

// Only user types 1 and 2 count as staff; ApplyTerms treats any other user type as a dealer.
bool IsStaff(const TSonucBilgisi& login) {
    return login.MusteriTipi() == 1 || login.MusteriTipi() == 2;
}

// Checks the values of a cart line; account and item are checked against the
// database by the caller, inside its transaction.
CartLineInput ReadLine(const Args& args) {
    // Only format checks happen here; carino and stokno are checked later by ApplyTerms, and
    // kampanya is left for the caller to set.
    CartLineInput line;
    line.carino = args.integer(Carino);
    line.stokno = args.integer(Stokno);
    line.barkod = TextArg(args, Barkod, "barkod", 200);
    line.stokadi = TextArg(args, Stokadi, "stokadi", 400);
    line.miktar = WholeArg(args, Miktar, "miktar", 1, kMaxQuantity);
    line.kdv = RateArg(args, Kdv, "kdv");
    line.fiyat = AmountArg(args, Fiyat, "fiyat");
    // The four rates are gathered in the order ind1 to ind4, even though their input positions are
    // 8, 11, 12 and 13.
    line.rates = {RateArg(args, Ind1, "ind1"), RateArg(args, Ind2, "ind2"), RateArg(args, Ind3, "ind3"),
                  RateArg(args, Ind4, "ind4")};
    line.verenid = args.integer(Verenid);
    return line;
}

// Prices, discounts and VAT of a stored line are the server's: the item's
// VAT always, and for dealers the item's price and the account's rates too.
// Staff (user types 1 and 2) may give a price and rates of their own.
void ApplyTerms(CartLineInput& line, const TSonucBilgisi& login) {
    RequireAccount(line.carino);
    const std::optional<ItemTerms> item = FindItem(line.stokno);
    if (!item)
        throw Validation(QStringLiteral("there is no stock item %1").arg(line.stokno));
    // The client's kdv is always discarded, for staff too.
    line.kdv = item->kdv;
    // A blank or whitespace-only barcode or name falls back to the item's; a non-blank one is kept
    // as sent, even for dealers.
    if (line.barkod.trimmed().isEmpty())
        line.barkod = item->barkod;
    if (line.stokadi.trimmed().isEmpty())
        line.stokadi = item->adi;
    if (!IsStaff(login)) {
        line.fiyat = item->fiyat;
        // RequireAccount above threw when AccountDiscounts was empty, so the dereference here has
        // a value.
        line.rates = *AccountDiscounts(line.carino);
        // For dealers, the item's campaign flag replaces the Tenth flag that SepetEkle2 set; staff
        // keep the flag they sent.
        line.kampanya = item->kampanya ? 1 : 0;
    }
}

QString NoLine(int carino, int sirano) {
    return QStringLiteral("current account %1 has no cart line %2").arg(carino).arg(sirano);
}
} // namespace

void RegisterCartMethods(Dispatcher& dispatcher) {
    // Position 0 is the account; an unknown account answers 422 instead of an empty cart.
    dispatcher.handle("SepetVer2", [](const Args& args) -> MethodResult {
        RequireAccount(args.integer(0));
        return CartLines(args.integer(0));
    });

    dispatcher.handle(
        "SepetEkle2",
        [](const Args& args) -> MethodResult {
            CartLineInput line = ReadLine(args);
            // Any non-zero value becomes 1; for example, 5 is stored as 1.
            line.kampanya = args.integer(Tenth) != 0 ? 1 : 0;
            WriteTransaction tx;
            // Args.h says authorization puts the server's user fields into the login record, so
            // IsStaff judges the user type from those fields.
            ApplyTerms(line, args.login(Login));
            InsertCartLine(line, Now());
            tx.commit();
            return QJsonValue(1);
        },
        Effect::Writes);

    // The client sends stock number 0: the line keeps its item.
    dispatcher.handle(
        "SepetGuncelle2",
        [](const Args& args) -> MethodResult {
            CartLineInput line = ReadLine(args);
            // Here position 10 is the number of the cart line to change.
            const int sirano = args.integer(Tenth);
            WriteTransaction tx;
            RequireAccount(line.carino);
            // No stored item for this account and line number is answered as 422 naming both.
            const std::optional<int> item = CartLineItem(line.carino, sirano);
            if (!item)
                throw Validation(NoLine(line.carino, sirano));
            // For example, a line holding item 42 with stokno 0 sent keeps item 42, and ApplyTerms
            // prices item 42.
            if (line.stokno == 0)
                line.stokno = *item;
            // ApplyTerms checks the account again; the earlier RequireAccount makes an unknown
            // account fail before the line lookup.
            ApplyTerms(line, args.login(Login));
            UpdateCartLine(sirano, line);
            tx.commit();
            return QJsonValue(1);
        },
        Effect::Writes);

    dispatcher.handle(
        "SepetSatirSil",
        [](const Args& args) -> MethodResult {
            // The account comes from the login record at position 0, not from a separate
            // parameter.
            const int carino = args.login(0).CARINO();
            const int sirano = args.integer(1);
            const QString reason = TextArg(args, 2, "aciklamam", 1000);
            WriteTransaction tx;
            // A false result from DeleteCartLine is answered as 422 naming the account and line.
            if (!DeleteCartLine(carino, sirano, reason, Now()))
                throw Validation(NoLine(carino, sirano));
            tx.commit();
            return QJsonValue(1);
        },
        Effect::Writes);

    dispatcher.handle(
        "SepetHepsiniSil",
        [](const Args& args) -> MethodResult {
            WriteTransaction tx;
            // The answer is the count ClearCart returns; this handler raises no error for an empty
            // cart.
            const int removed = ClearCart(args.login(0).CARINO(), Now());
            tx.commit();
            return QJsonValue(removed);
        },
        Effect::Writes);

    dispatcher.handle(
        "SepetSecimGuncelle",
        [](const Args& args) -> MethodResult {
            const int sirano = args.integer(0);
            const int secim = args.integer(1);
            // Only exactly 0 or 1 is accepted; for example, 2 is answered as 400.
            if (secim != 0 && secim != 1)
                throw InvalidParams(QStringLiteral("parameter 2 (secim) must be 0 or 1"));
            WriteTransaction tx;
            // The line is named by its number alone; a false result is answered as 422.
            if (!SetCartLineSelected(sirano, secim))
                throw Validation(QStringLiteral("there is no cart line %1").arg(sirano));
            tx.commit();
            // Answers JSON null, where the other write handlers answer 1.
            return QJsonValue();
        },
        Effect::Writes);
}

} // namespace nervalo
