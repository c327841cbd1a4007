#include "common/Locale.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>

namespace nervalo {

QString ApplyLocale(QCoreApplication& app) {
    std::setlocale(LC_NUMERIC, "C");
    // "qt" pulls in qtbase and the other modules' files for the language.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return {};
    }
    QCoreApplication::installTranslator(translator);
    return translator->filePath();
}

} // namespace nervalo
