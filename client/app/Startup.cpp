#include "Startup.h"
#include "TForm1.h"
#include "sales/Traporform.h"

namespace nervalo {

StartupLoaders DefaultStartupLoaders() {
    return {};
}

std::function<void(TForm1&)> RaporlarAc() {
    return [](TForm1& form) { RaporlariGoster(form.bagc(), form.sbilgi(), &form); };
}

} // namespace nervalo
