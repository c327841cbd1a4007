#include "Handlers.h"
#include "MethodError.h"
#include "codec/Wire.h"
#include "store/Accounts.h"
#include "store/Cart.h"
#include "store/Database.h"
#include "store/Stock.h"
#include <cmath>

namespace nervalo {

namespace {
constexpr double kMaxQuantity = 1000000;

// Input positions shared by SepetEkle2 and SepetGuncelle2.
enum LineParam {
    Carino = 1,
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

double Now() {
    return ToOleDate(QDateTime::currentDateTime());
}

// A rate in percent: 0 … 100.
double Rate(const Args& args, int i, const char* name) {
    const double v = args.number(i);
    if (!std::isfinite(v) || v < 0 || v > 100)
        throw InvalidParams(QStringLiteral("parameter %1 (%2) must be a rate from 0 to 100")
                                .arg(i + 1)
                                .arg(QLatin1String(name)));
    return v;
}

// Checks the values of a cart line; account and item are checked against the
// database by the caller, inside its transaction.
CartLineInput ReadLine(const Args& args) {
    CartLineInput line;
    line.carino = args.integer(Carino);
    line.stokno = args.integer(Stokno);
    line.barkod = args.text(Barkod);
    line.stokadi = args.text(Stokadi);
    const double quantity = args.number(Miktar);
    if (!(quantity > 0 && quantity <= kMaxQuantity))
        throw InvalidParams(QStringLiteral("parameter 6 (miktar) must be above 0 and at most %1")
                                .arg(kMaxQuantity, 0, 'f', 0));
    if (quantity != std::trunc(quantity))
        throw InvalidParams(QStringLiteral("parameter 6 (miktar) must be a whole number"));
    line.miktar = static_cast<int>(quantity);
    line.kdv = Rate(args, Kdv, "kdv");
    line.fiyat = args.number(Fiyat);
    if (!std::isfinite(line.fiyat) || line.fiyat < 0)
        throw InvalidParams(QStringLiteral("parameter 8 (fiyat) must not be negative"));
    line.rates = {Rate(args, Ind1, "ind1"), Rate(args, Ind2, "ind2"), Rate(args, Ind3, "ind3"),
                  Rate(args, Ind4, "ind4")};
    line.verenid = args.integer(Verenid);
    return line;
}

void RequireAccount(int carino) {
    if (!AccountDiscounts(carino))
        throw Validation(QStringLiteral("there is no current account %1").arg(carino));
}

void RequireLineTargets(const CartLineInput& line) {
    RequireAccount(line.carino);
    if (!StockExists(line.stokno))
        throw Validation(QStringLiteral("there is no stock item %1").arg(line.stokno));
}

QString NoLine(int carino, int sirano) {
    return QStringLiteral("current account %1 has no cart line %2").arg(carino).arg(sirano);
}
} // namespace

void RegisterCartMethods(Dispatcher& dispatcher) {
    dispatcher.handle("SepetVer2", [](const Args& args) -> MethodResult {
        RequireAccount(args.integer(0));
        return CartLines(args.integer(0));
    });

    dispatcher.handle("SepetEkle2", [](const Args& args) -> MethodResult {
        CartLineInput line = ReadLine(args);
        line.kampanya = args.integer(Tenth) != 0;
        WriteTransaction tx;
        RequireLineTargets(line);
        InsertCartLine(line, Now());
        tx.commit();
        return QJsonValue(1);
    });

    dispatcher.handle("SepetGuncelle2", [](const Args& args) -> MethodResult {
        const CartLineInput line = ReadLine(args);
        const int sirano = args.integer(Tenth);
        WriteTransaction tx;
        RequireLineTargets(line);
        if (!UpdateCartLine(sirano, line))
            throw Validation(NoLine(line.carino, sirano));
        tx.commit();
        return QJsonValue(1);
    });

    dispatcher.handle("SepetSatirSil", [](const Args& args) -> MethodResult {
        const int carino = args.login(0).CARINO();
        const int sirano = args.integer(1);
        WriteTransaction tx;
        if (!DeleteCartLine(carino, sirano, args.text(2), Now()))
            throw Validation(NoLine(carino, sirano));
        tx.commit();
        return QJsonValue(1);
    });

    dispatcher.handle("SepetHepsiniSil", [](const Args& args) -> MethodResult {
        WriteTransaction tx;
        const int removed = ClearCart(args.login(0).CARINO(), Now());
        tx.commit();
        return QJsonValue(removed);
    });

    dispatcher.handle("SepetSecimGuncelle", [](const Args& args) -> MethodResult {
        const int sirano = args.integer(0);
        const int secim = args.integer(1);
        if (secim != 0 && secim != 1)
            throw InvalidParams(QStringLiteral("parameter 2 (secim) must be 0 or 1"));
        WriteTransaction tx;
        if (!SetCartLineSelected(sirano, secim))
            throw Validation(QStringLiteral("there is no cart line %1").arg(sirano));
        tx.commit();
        return QJsonValue();
    });
}

} // namespace nervalo
