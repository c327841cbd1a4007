/*
 * Registers the account and document handlers on the dispatcher. Each lambda reads its positional
 * arguments and fetches the data from the store or report code. It turns an empty optional into a
 * Validation error naming what was not found. Results are tables, single JSON values or raw bytes.
 */
#include "Checks.h"
#include "Handlers.h"
#include "MethodError.h"
#include "documents/Reports.h"
#include "store/Documents.h"

namespace nervalo {

namespace {
QString NoDocument(const char* kind, int idno) {
    return QStringLiteral("there is no %1 %2").arg(QLatin1String(kind)).arg(idno);
}
} // namespace

void RegisterAccountMethods(Dispatcher& dispatcher) {
    dispatcher.handle("CariEkstreVer", [](const Args& args) -> MethodResult {
        RequireAccount(args.integer(0));
        return Statement(args.integer(0));
    });

    dispatcher.handle("FaturaGetir", [](const Args& args) -> MethodResult {
        // The lookup takes both the account and the invoice number, and an empty result is
        // reported naming both.
        std::optional<Table> lines = InvoiceLines(args.integer(0), args.integer(1));
        if (!lines)
            throw Validation(QStringLiteral("current account %1 has no invoice %2")
                                 .arg(args.integer(0))
                                 .arg(args.integer(1)));
        return std::move(*lines);
    });

    dispatcher.handle("FaturaAltGetir", [](const Args& args) -> MethodResult {
        std::optional<Table> totals = InvoiceTotals(args.integer(0));
        if (!totals)
            throw Validation(NoDocument("invoice", args.integer(0)));
        return std::move(*totals);
    });

    dispatcher.handle("Tahsilat", [](const Args& args) -> MethodResult {
        std::optional<Table> rows = Collection(args.integer(0));
        if (!rows)
            throw Validation(NoDocument("collection", args.integer(0)));
        return std::move(*rows);
    });

    dispatcher.handle("SanalposSiranoVer", [](const Args& args) -> MethodResult {
        const std::optional<int> payment = CollectionCardPayment(args.integer(0));
        // An empty result from the lookup is reported as a missing collection.
        if (!payment)
            throw Validation(NoDocument("collection", args.integer(0)));
        return QJsonValue(*payment);
    });

    dispatcher.handle("SAnalPosPdfVer", [](const Args& args) -> MethodResult {
        const std::optional<CardPayment> payment = FindCardPayment(args.integer(0));
        if (!payment)
            throw Validation(NoDocument("card payment", args.integer(0)));
        // The receipt goes back as raw bytes in a StreamBytes result instead of a table or JSON
        // value.
        return StreamBytes{CardReceipt(*payment)};
    });

    dispatcher.handle("CariVadeGunGecmismiBul", [](const Args& args) -> MethodResult {
        RequireAccount(args.integer(0));
        // Evaluated against today's date at the time of the call, so the same account can answer
        // differently on another day.
        return QJsonValue(OverdueWarning(args.integer(0), QDate::currentDate()));
    });
}

} // namespace nervalo
