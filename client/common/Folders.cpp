/*
 * Works out per-user folders from XDG variables, the home directory and Qt's standard locations,
 * and creates the settings and data folders on each call.
 */
#include "Folders.h"
#include <QDir>
#include <QStandardPaths>

namespace nervalo {

namespace {
QString g_documents;

QString XdgRoot(const char* variable, const QString& fallbackUnderHome) {
    // A set variable wins as given, only cleaned: "/tmp/x/" yields "/tmp/x".
    const QString env = qEnvironmentVariable(variable);
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    const QString home = QDir::homePath();
    return QDir::cleanPath((home.isEmpty() ? QDir::currentPath() : home) + '/' + fallbackUnderHome);
}
} // namespace

QString AyarKlasoru() {
    const QString folder =
        XdgRoot("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/telvaroto");
    // mkpath also creates missing parents; its result is not checked, so the path comes back
    // whether or not the folder exists.
    QDir().mkpath(folder);
    return folder;
}

QString BelgelerKlasoru() {
    if (!g_documents.isEmpty())
        return g_documents;
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return docs.isEmpty() ? QDir::homePath() : docs;
}

void SetDocumentsFolder(const QString& folder) {
    g_documents = folder;
}

QString YerelVeriKlasoru() {
    const QString folder = XdgRoot("XDG_DATA_HOME", QStringLiteral(".local/share"));
    QDir().mkpath(folder);
    return folder;
}

} // namespace nervalo
