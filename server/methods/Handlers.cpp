/*
 * Registers every method group on one dispatcher; only the sign-in and order groups receive the
 * settings.
 */
#include "Handlers.h"

namespace nervalo {

void RegisterMethods(Dispatcher& dispatcher, const MethodSettings& settings) {
    RegisterSignInMethods(dispatcher, settings);
    RegisterStockMethods(dispatcher);
    RegisterCartMethods(dispatcher);
    RegisterOrderMethods(dispatcher, settings);
    RegisterAccountMethods(dispatcher);
    RegisterStaffMethods(dispatcher);
    RegisterPromotionMethods(dispatcher);
}

} // namespace nervalo
