#include "TurkishFold.h"

namespace nervalo {

QString FoldForSearch(QStringView text) {
    // Canonical decomposition splits İ, ş, ğ, ü, ö, ç into base letter plus
    // combining mark; dotless ı has no decomposition and is mapped by hand.
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        folded.append(c == QChar(0x0131) ? QChar(u'I') : c.toUpper());
    }
    return folded;
}

QStringList SearchWords(QStringView text) {
    QStringList words;
    for (const QStringView word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString folded = FoldForSearch(word.trimmed());
        if (!folded.isEmpty() && !words.contains(folded))
            words << folded;
    }
    return words;
}

} // namespace nervalo
