#include "Handlers.h"
#include "records/RecordJson.h"
#include "store/Accounts.h"

namespace nervalo {

void RegisterSignInMethods(Dispatcher& dispatcher, const MethodSettings& settings) {
    // An unknown workstation still gets a record (Varmi false, the identifier
    // echoed): the client sends such workstations to the request form.
    dispatcher.handle("BuyukGetir", [version = settings.clientVersion](const Args& args) -> MethodResult {
        const QString workstation = args.text(0);
        TSonucBilgisi record = FindLogin(workstation).value_or(TSonucBilgisi());
        record.SetBILGISAYARID(workstation);
        record.SetVersion(version);
        return QJsonValue(Marshal(record));
    });
}

} // namespace nervalo
