#include "common/Locale.h"
#include <clocale>

namespace nervalo {

void ApplyLocale(QCoreApplication&) {
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace nervalo
