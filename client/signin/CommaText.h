#pragma once
#include <QStringList>

namespace nervalo {

// The lines joined by commas; a line holding a blank, a control character, a
// comma or a double quote is put in double quotes with its quotes doubled;
// an empty line is an empty item.
QString CommaText(const QStringList& lines);

// The lines of a multi-line text box: split at line breaks; a final line
// break does not start another line.
QStringList Lines(const QString& text);

} // namespace nervalo
