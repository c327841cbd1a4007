#pragma once
// The program's folders on this machine. The roots come from the XDG
// environment (XDG_CONFIG_HOME, XDG_DATA_HOME, the documents directory), so
// tests point them at a temporary folder by setting those variables or by
// SetDocumentsFolder.
#include <QString>

namespace nervalo {

// The settings folder: $XDG_CONFIG_HOME (else ~/.config) + "/telvaroto",
// created when missing (one level). No trailing separator. When no home is
// known, the current folder stands in for it.
QString AyarKlasoru();

// The user's documents folder (the XDG documents directory, else the home).
QString BelgelerKlasoru();
// Replaces the documents folder (tests); an empty text restores the real one.
void SetDocumentsFolder(const QString& folder);

// The user's local application-data folder: $XDG_DATA_HOME, else
// ~/.local/share; created when missing.
QString YerelVeriKlasoru();

} // namespace nervalo
