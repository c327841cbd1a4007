#include "Handlers.h"
#include "MethodError.h"
#include "store/Accounts.h"
#include "store/Stock.h"
#include "store/TurkishFold.h"

namespace nervalo {

namespace {
constexpr int kSearchRowLimit = 1000;
constexpr int kMaxSearchWords = 16;
} // namespace

void RegisterStockMethods(Dispatcher& dispatcher) {
    dispatcher.handle("StokAraGetir", [](const Args& args) -> MethodResult {
        const QStringList words = SearchWords(args.text(0));
        if (words.isEmpty())
            throw InvalidParams(QStringLiteral("parameter 1 (kod) must not be blank"));
        if (words.size() > kMaxSearchWords)
            throw InvalidParams(
                QStringLiteral("parameter 1 (kod) has more than %1 words").arg(kMaxSearchWords));
        const int account = args.login(1).CARINO();
        const auto rates = AccountDiscounts(account);
        if (!rates)
            throw Validation(QStringLiteral("there is no current account %1").arg(account));
        return SearchStock(words, *rates, kSearchRowLimit);
    });
}

} // namespace nervalo
