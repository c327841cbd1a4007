#include "Extensions.h"

namespace nervalo {

QMap<QString, TabFactory> TabFactories() {
    return {};
}

StartupLoaders DefaultStartupLoaders() {
    const auto stub = [](TForm1&) {};
    return {stub, stub, stub, stub, stub, stub, stub};
}

std::function<void(TForm1&)> RaporlarAc() {
    return {};
}

} // namespace nervalo
