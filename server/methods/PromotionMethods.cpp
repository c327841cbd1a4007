/*
 * Registers the promotion handlers for ticker text, banner images, per-account balloons,
 * opening-screen advertisements and announcements. Each lambda reads its positional arguments from
 * Args and answers a JSON value, raw bytes in StreamBytes, or Balloons' result directly. Only
 * BalonGetir and AcilisREklamVer use their arguments.
 */
#include "Checks.h"
#include "Handlers.h"
#include "MethodError.h"
#include "records/RecordJson.h"
#include "store/Orders.h"
#include "store/Promotions.h"

namespace nervalo {

void RegisterPromotionMethods(Dispatcher& dispatcher) {
    dispatcher.handle("KayanYaziGetir", [](const Args&) -> MethodResult { return QJsonValue(TickerText()); });

    // The three banner methods differ only in the number passed to Banner, and each answers raw
    // bytes.
    dispatcher.handle("BannerResimVer", [](const Args&) -> MethodResult { return StreamBytes{Banner(1)}; });
    dispatcher.handle("BannerResimVer2", [](const Args&) -> MethodResult { return StreamBytes{Banner(2)}; });
    dispatcher.handle("BannerResimVer3", [](const Args&) -> MethodResult { return StreamBytes{Banner(3)}; });

    dispatcher.handle("BalonGetir", [](const Args& args) -> MethodResult {
        // The account of the login record in parameter 0 goes through RequireAccount before
        // Balloons reads it.
        RequireAccount(args.login(0).CARINO());
        return Balloons(args.login(0).CARINO());
    });

    dispatcher.handle("AcilisReklamAdet",
                      [](const Args&) -> MethodResult { return QJsonValue(AdvertisementCount()); });

    dispatcher.handle("AcilisREklamVer", [](const Args& args) -> MethodResult {
        const std::optional<TAcilisEkran> ad = Advertisement(args.integer(0));
        // With 3 advertisements, asking for 3 gives "there is no advertisement 3 (there are 3,
        // numbered from 0)".
        if (!ad)
            throw Validation(QStringLiteral("there is no advertisement %1 (there are %2, numbered from 0)")
                                 .arg(args.integer(0))
                                 .arg(AdvertisementCount()));
        return QJsonValue(Marshal(*ad));
    });

    dispatcher.handle("AcilisEkranlarVer2",
                      [](const Args&) -> MethodResult { return QJsonValue(Marshal(Announcements())); });
}

} // namespace nervalo
