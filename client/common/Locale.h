#pragma once
// The program's language settings, applied once after the application object
// exists (its constructor adopts the user's locale for the C library too).
#include <QString>

class QCoreApplication;

namespace nervalo {

// Puts the C library's numeric formatting back to the C locale for the whole
// process, so libraries that print numbers with it (the xlsx writer's cell
// values and column widths) write "1884.99", never "1884,99"; Qt's own
// display (QLocale) keeps following the user's locale. Then installs Qt's
// own translations for that locale (standard buttons, file dialogs, context
// menus), when they are installed. Answers the translation file it loaded,
// or an empty string when there is none for the locale.
QString ApplyLocale(QCoreApplication& app);

} // namespace nervalo
