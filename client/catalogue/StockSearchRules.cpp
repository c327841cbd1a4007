/*
 * Holds the search tab's pure rules: a Turkish-letter folding for typed keys, the three-character
 * minimum on trimmed text, and the price-information text built one CR LF line per price.
 */
#include "StockSearchRules.h"
#include "common/DataSetHelpers.h"
#include "kit/ClientDataSet.h"

namespace nervalo {

QChar AramaHarfi(QChar typed) {
    switch (typed.unicode()) {
    case u'ğ':
        return u'g';
    case u'Ğ':
        return u'G';
    case u'ü':
        return u'u';
    case u'Ü':
        return u'U';
    case u'ş':
        return u's';
    case u'Ş':
        return u'S';
    case u'ö':
        return u'o';
    case u'Ö':
        return u'O';
    case u'ç':
        return u'c';
    case u'Ç':
        return u'C';
    case u'İ':
    case u'ı':
        // Dotted and dotless i, in either case, both become uppercase I.
        return u'I';
    default:
        return typed;
    }
}

bool AramaMetniYeterli(const QString& text) {
    // For example " ab " trims to two characters and is refused.
    return text.trimmed().size() >= 3;
}

QString FiyatBilgisiMetni(double listeFiyati, double kampanyaFiyati, double netFiyat, double kdvDahil,
                          const QLocale& locale) {
    const QString format = QLatin1String(kAmountFormat);
    const auto line = [&](const char* label, double value) {
        return QString::fromUtf8(label) + FormatFloat(format, value, locale) + QStringLiteral("\r\n");
    };
    QString text = line("Liste Fiyatı: ", listeFiyati);
    // Zero or a negative campaign price gives no campaign line.
    if (kampanyaFiyati > 0)
        text += line("Kampanyalı Fiyat: ", kampanyaFiyati);
    text += line("NetFiyat: ", netFiyat);
    text += line("KDV li Fiyat: ", kdvDahil);
    return text;
}

} // namespace nervalo
