#include "Handlers.h"

namespace nervalo {

void RegisterMethods(Dispatcher& dispatcher, const MethodSettings& settings) {
    RegisterSignInMethods(dispatcher, settings);
    RegisterStockMethods(dispatcher);
    RegisterCartMethods(dispatcher);
}

} // namespace nervalo
