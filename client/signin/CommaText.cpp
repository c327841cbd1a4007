/*
 * Joins lines into one comma-separated text, quoting items where needed, and splits a text box's
 * contents back into lines.
 */
#include "CommaText.h"

namespace nervalo {

namespace {
// Any character at or below the space code counts, so a tab or a line break forces quotes too.
bool NeedsQuotes(const QString& s) {
    for (const QChar c : s) {
        if (c.unicode() <= ' ' || c == ',' || c == '"')
            return true;
    }
    return false;
}
} // namespace

QString CommaText(const QStringList& lines) {
    QStringList items;
    for (const QString& line : lines) {
        if (NeedsQuotes(line))
            items << '"' + QString(line).replace('"', QStringLiteral("\"\"")) + '"';
        else
            items << line;
    }
    return items.join(',');
}

QStringList Lines(const QString& text) {
    // An empty text gives no lines rather than one empty line; "a\nb\n" gives "a" and "b".
    if (text.isEmpty())
        return {};
    QStringList lines = text.split('\n');
    if (text.endsWith('\n'))
        lines.removeLast();
    return lines;
}

} // namespace nervalo
