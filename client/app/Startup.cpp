#include "Startup.h"

namespace nervalo {

StartupLoaders DefaultStartupLoaders() {
    return {};
}

std::function<void(TForm1&)> RaporlarAc() {
    return {};
}

} // namespace nervalo
