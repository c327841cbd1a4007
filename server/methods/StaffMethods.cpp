/*
 * Registers the staff handlers for customer search, cart and order-stage counts, and reports. Most
 * of them scope their query with ScopeOf applied to the login record in parameter 0, so which
 * accounts appear depends on who is signed in. RaporGetir instead takes an explicit account number
 * and answers a PDF stream.
 */
#include "Checks.h"
#include "Handlers.h"
#include "MethodError.h"
#include "documents/Reports.h"
#include "records/RecordJson.h"
#include "store/Accounts.h"
#include "store/Orders.h"

namespace nervalo {

void RegisterStaffMethods(Dispatcher& dispatcher) {
    dispatcher.handle("CariAra", [](const Args& args) -> MethodResult {
        return CustomerList(ScopeOf(args.login(0)), TextArg(args, 1, "aranan", 200));
    });

    dispatcher.handle("SepetSayisi", [](const Args& args) -> MethodResult {
        return QJsonValue(AccountsWithCart(ScopeOf(args.login(0))));
    });

    dispatcher.handle("TusSonuclariVer", [](const Args& args) -> MethodResult {
        return QJsonValue(Marshal(StageCounts(ScopeOf(args.login(0)))));
    });

    // 1: accounts with cart lines; 2 … 7: accounts with orders in that stage.
    dispatcher.handle("CariSepetVer", [](const Args& args) -> MethodResult {
        // Values outside 1 to 7 are refused by IntegerArg before any query runs.
        const int stage = IntegerArg(args, 1, "n", 1, 7);
        return CustomerList(ScopeOf(args.login(0)), QString(), stage);
    });

    dispatcher.handle("RaporGetir", [](const Args& args) -> MethodResult {
        const int report = IntegerArg(args, 0, "raporno", 6, 7);
        IntegerArg(args, 1, "bolum", 6, 7);
        // Read without a range check. Whether the account exists is decided by AccountReport and
        // reported as UnknownAccount.
        const int carino = args.integer(3);
        const QString representative = TextArg(args, 4, "saticiadi", 200);
        const double from = DateArg(args, 5, "tarih1");
        const double to = DateArg(args, 6, "tarih2");
        const ReportOutcome outcome = AccountReport(report, carino, representative, from, to);
        // Only UnknownAccount becomes an error here. Every other outcome answers outcome.pdf as a
        // stream.
        if (outcome.error == ReportError::UnknownAccount)
            throw Validation(QStringLiteral("there is no current account %1").arg(carino));
        return StreamBytes{outcome.pdf};
    });

    dispatcher.handle("RaporAlinanSiparisler", [](const Args& args) -> MethodResult {
        // Here the dates are parameters 1 and 2, following the login record.
        return ReceivedOrdersReport(ScopeOf(args.login(0)), DateArg(args, 1, "tarih1"),
                                    DateArg(args, 2, "tarih2"));
    });

    dispatcher.handle("RaporEnCokSatilanStoklar", [](const Args& args) -> MethodResult {
        return BestSellersReport(ScopeOf(args.login(0)), DateArg(args, 1, "tarih1"),
                                 DateArg(args, 2, "tarih2"));
    });
}

} // namespace nervalo
