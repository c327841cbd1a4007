/*
 * Registers the order handlers. They cover lookups of delivery kinds, cargo types and carriers,
 * placing an order from an account's selected cart lines, reading past orders and their lines, and
 * backorder methods that change an open order line. Write handlers check argument ranges first,
 * then open a write transaction in which they check references against the database and rewrite
 * rows, committing only at the end. Each backorder change finds its line through
 * RequireBackorderLine, which ties the line to the login record's account, and builds the new line
 * from the stored one before passing both to RewriteOrderLine.
 */
#include "Checks.h"
#include "Handlers.h"
#include "MethodError.h"
#include "records/RecordJson.h"
#include "store/Database.h"
#include "store/Orders.h"
#include <thread>

namespace nervalo {

namespace {
// Passed as the hi of WholeArg for the backorder quantities, so Adet and Bakiye may be at most
// 1000000.
constexpr int kMaxQuantity = 1000000;

// Returns the account that owns order idno; a missing order is answered as 422, and callers
// compare the result with the account asked for.
int RequireOrder(int idno) {
    const std::optional<int> account = OrderAccount(idno);
    if (!account)
        throw Validation(QStringLiteral("there is no order %1").arg(idno));
    return *account;
}

bool UserExists(int sirano) {
    // The scalar is valid only when a kullanici row with this sirano exists.
    return RunScalar(QStringLiteral("SELECT 1 FROM kullanici WHERE sirano = ?"), {sirano}).isValid();
}

// The line a backorder change names (cart number and movement number) and
// which must belong to the login record's account and, unless 0, item.
OrderLine RequireBackorderLine(const Args& args) {
    // Positions: 0 is the login record, 1 is stokno, 2 is the line's sirano and 3 is the movement
    // number.
    const TSonucBilgisi& login = args.login(0);
    const int stokno = args.integer(1);
    const int sirano = args.integer(2);
    // The line is found by sirano and movement number. A line that exists but belongs to another
    // account gets the same 422 as a missing one.
    const std::optional<OrderLine> line = FindOrderLine(sirano, args.integer(3));
    if (!line || line->carino != login.CARINO())
        throw Validation(QStringLiteral("current account %1 has no order line %2 with movement number %3")
                             .arg(login.CARINO())
                             .arg(sirano)
                             .arg(args.integer(3)));
    // stokno 0 skips the item check; for example, a line of item 42 named with stokno 7 is
    // answered as 422.
    if (stokno != 0 && stokno != line->stokno)
        throw Validation(QStringLiteral("order line %1 is not of stock item %2").arg(sirano).arg(stokno));
    return *line;
}

void RegisterBackorderMethods(Dispatcher& dispatcher) {
    dispatcher.handle("BakiyelerVer2", [](const Args& args) -> MethodResult {
        RequireAccount(args.integer(0));
        return BackorderLines(args.integer(0));
    });

    // Closes the open balance: the line keeps what was delivered.
    dispatcher.handle(
        "BakiyeDuzenle",
        [](const Args& args) -> MethodResult {
            // These checks only validate Adet, Bakiye and barkod; their values play no part in the
            // change.
            AmountArg(args, 4, "Adet");
            AmountArg(args, 5, "Bakiye");
            TextArg(args, 6, "barkod", 200);
            WriteTransaction tx;
            const OrderLine before = RequireBackorderLine(args);
            // A line whose kalan() is 0 or less is refused, so closing an already closed line is
            // answered as 422.
            if (before.kalan() <= 0)
                throw Validation(QStringLiteral("order line %1 has no open balance").arg(before.sirano));
            OrderLine after = before;
            // For example, ordered 10 and delivered 4 becomes ordered 4.
            after.miktar = before.teslimedilen;
            RewriteOrderLine(before, after);
            tx.commit();
            return QJsonValue(1);
        },
        Effect::Writes);

    // Bakiye is the new open balance: ordered = delivered + Bakiye.
    dispatcher.handle(
        "BakiyeDegistir",
        [](const Args& args) -> MethodResult {
            // Adet is range-checked only; the new quantity comes from Bakiye.
            WholeArg(args, 4, "Adet", 0, kMaxQuantity);
            // Bakiye must be at least 1; an open balance of zero goes through BakiyeDuzenle
            // instead.
            const int open = WholeArg(args, 5, "Bakiye", 1, kMaxQuantity);
            TextArg(args, 6, "barkod", 200);
            WriteTransaction tx;
            const OrderLine before = RequireBackorderLine(args);
            OrderLine after = before;
            // For example, delivered 4 and Bakiye 3 give an ordered quantity of 7, whatever was
            // ordered before.
            after.miktar = before.teslimedilen + open;
            RewriteOrderLine(before, after);
            tx.commit();
            return QJsonValue(1);
        },
        Effect::Writes);

    // A manager's price change: one discount rate replaces the four; Adet is
    // the ordered quantity, never below what was delivered.
    dispatcher.handle(
        "BakiyeFiyatDegistir",
        [](const Args& args) -> MethodResult {
            // Here Adet is the new ordered quantity, while Bakiye is checked and then ignored.
            const int quantity = WholeArg(args, 4, "Adet", 0, kMaxQuantity);
            WholeArg(args, 5, "Bakiye", 0, kMaxQuantity);
            TextArg(args, 6, "barkod", 200);
            const double price = AmountArg(args, 7, "fiyat");
            const double rate = RateArg(args, 8, "ind");
            // Only user type 2 passes. This runs before the transaction opens, so others are
            // refused without touching the database.
            if (args.login(0).MusteriTipi() != 2)
                throw Validation(
                    QStringLiteral("only a manager (user type 2) may change the price of an order line"));
            WriteTransaction tx;
            const OrderLine before = RequireBackorderLine(args);
            // For example, with 4 delivered, Adet 3 is refused, while Adet 4 leaves no open
            // balance.
            if (quantity < before.teslimedilen)
                throw Validation(
                    QStringLiteral("order line %1 has %2 delivered already; the quantity cannot be %3")
                        .arg(before.sirano)
                        .arg(before.teslimedilen)
                        .arg(quantity));
            OrderLine after = before;
            after.miktar = quantity;
            after.birimfiyat = price;
            // The single rate goes first and the other three become 0, discarding the line's
            // previous rates.
            after.rates = {rate, 0, 0, 0};
            RewriteOrderLine(before, after);
            tx.commit();
            return QJsonValue(1);
        },
        Effect::Writes);
}
} // namespace

void RegisterOrderMethods(Dispatcher& dispatcher, const MethodSettings& settings) {
    dispatcher.handle("TeslimVer", [](const Args&) -> MethodResult { return DeliveryKinds(); });
    dispatcher.handle("KargoVer", [](const Args&) -> MethodResult { return CargoTypes(); });
    dispatcher.handle("KargolarVer", [](const Args& args) -> MethodResult {
        if (!CargoTypeExists(args.integer(0)))
            throw Validation(QStringLiteral("there is no cargo type %1").arg(args.integer(0)));
        return Carriers(args.integer(0));
    });

    dispatcher.handle(
        "SiparisKaydet",
        [delay = settings.orderDelayMs](const Args& args) -> MethodResult {
            OrderInput in;
            // Position 0 is the login record, so these fields are parameters 2 to 7 in the 1-based
            // messages.
            in.carino = args.integer(1);
            in.teslim = args.integer(2);
            in.kargoTur = args.integer(3);
            in.aciklama = TextArg(args, 4, "_aciklama", 2000);
            in.verenid = args.integer(5);
            in.kargoFirma = args.integer(6);
            // Checked before the transaction opens: an order may be placed only for the login
            // record's own account, and a mismatch answers 400.
            if (args.login(0).CARINO() != in.carino)
                throw InvalidParams(
                    QStringLiteral("parameter 2 (_carino) must be the account of the login record (%1)")
                        .arg(args.login(0).CARINO()));
            WriteTransaction tx;
            RequireAccount(in.carino);
            if (!DeliveryKindExists(in.teslim))
                throw Validation(QStringLiteral("there is no delivery kind %1").arg(in.teslim));
            if (!CargoTypeExists(in.kargoTur))
                throw Validation(QStringLiteral("there is no cargo type %1").arg(in.kargoTur));
            // The carrier must be of the cargo type just checked; a carrier of another type is
            // refused.
            if (CarrierType(in.kargoFirma) != in.kargoTur)
                throw Validation(QStringLiteral("there is no carrier %1 of cargo type %2")
                                     .arg(in.kargoFirma)
                                     .arg(in.kargoTur));
            if (!UserExists(in.verenid))
                throw Validation(QStringLiteral("there is no user %1").arg(in.verenid));
            // MethodSettings says PlaceOrder runs this callback between writing the order and
            // emptying the cart, so a positive delay holds the transaction half-written.
            const auto midway = [delay] {
                if (delay <= 0)
                    return;
                // Tests wait for this line to know the order is half written.
                qWarning("nervalo-server: test delay: SiparisKaydet holds its transaction for %d ms", delay);
                std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            };
            // A false result means no selected cart lines, so nothing is committed and the answer
            // is 422.
            if (!PlaceOrder(in, Now(), midway))
                throw Validation(
                    QStringLiteral("current account %1 has no selected cart lines").arg(in.carino));
            tx.commit();
            // Answers true, unlike the backorder methods, which answer 1.
            return QJsonValue(true);
        },
        Effect::Writes);

    dispatcher.handle("OncekiSiparisler", [](const Args& args) -> MethodResult {
        RequireAccount(args.integer(0));
        return PreviousOrders(args.integer(0));
    });

    dispatcher.handle("SiparisAyrintisi2", [](const Args& args) -> MethodResult {
        const int carino = args.integer(0);
        const int idno = args.integer(1);
        // A missing order is refused inside RequireOrder, and an order of another account is
        // refused here; both answer 422.
        if (RequireOrder(idno) != carino)
            throw Validation(
                QStringLiteral("order %1 is not an order of current account %2").arg(idno).arg(carino));
        return OrderLines(idno);
    });

    // The client sends account 0 (any); another account must own the order.
    dispatcher.handle("SiparisAytintisiDip", [](const Args& args) -> MethodResult {
        const int carino = args.integer(0);
        const int idno = args.integer(1);
        // Account 0 skips only the owner comparison; RequireOrder still runs, so a missing order
        // is refused before OrderFooter is read.
        if (const int owner = RequireOrder(idno); carino != 0 && owner != carino)
            throw Validation(
                QStringLiteral("order %1 is not an order of current account %2").arg(idno).arg(carino));
        return QJsonValue(Marshal(*OrderFooter(idno)));
    });

    dispatcher.handle("TumSiparislerVer", [](const Args& args) -> MethodResult {
        RequireAccount(args.integer(0));
        return AccountOrderLines(args.integer(0), args.integer(1));
    });

    // The backorder group registers on the same dispatcher, after the order methods.
    RegisterBackorderMethods(dispatcher);
}

} // namespace nervalo
