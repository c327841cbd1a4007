// FormatFloat: the picture formats of numbers (declared with the dataset,
// whose display formats use them).
#include "kit/ClientDataSet.h"
#include "kit/PictureFormat.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace nervalo {

namespace {

bool IsPictureChar(QChar c) {
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
}

// |value| rounded half away from zero at `decimals`, from its 15-digit
// decimal text: the integer digits and exactly `decimals` fraction digits.
std::pair<std::string, std::string> RoundedDigits(double value, int decimals) {
    char text[40];
    // %.14e gives one leading digit and 14 more, 15 significant digits in all. fabs drops the
    // sign, which FormatFloat adds back.
    std::snprintf(text, sizeof text, "%.14e", std::fabs(value)); // d.dddddddddddddde±XX
    // Joining the digits drops the point at index 1, and pointPos is the exponent plus one: 1234.5
    // gives "1.23450000000000e+03", digits "123450000000000" and pointPos 4.
    std::string digits(1, text[0]);
    digits.append(text + 2, 14);
    int pointPos = std::atoi(std::strchr(text, 'e') + 1) + 1; // digits before the point
    const int keep = pointPos + decimals;
    std::string kept;
    bool roundUp = false;
    // Every digit lies below the last kept decimal, so nothing is kept and the fraction is all
    // zeros: at 2 decimals, 0.0001 gives keep -1, then an empty whole and "00".
    if (keep < 0) {
        pointPos = -decimals;
    } else if (keep >= static_cast<int>(digits.size())) {
        kept = digits + std::string(keep - digits.size(), '0');
    } else {
        kept = digits.substr(0, keep);
        // Half away from zero: the first dropped digit decides, so 2.345 at 2 decimals keeps "234"
        // and rounds up to "235".
        roundUp = digits[keep] >= '5';
    }
    if (roundUp) {
        // Trailing 9s become 0. If every kept digit was 9, a leading 1 is prepended and the point
        // moves right, so 9.996 at 2 decimals gives "10" and "00".
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[i] == '9')
            kept[i--] = '0';
        if (i >= 0)
            ++kept[i];
        else {
            kept.insert(kept.begin(), '1');
            ++pointPos;
        }
    }
    if (pointPos >= 0)
        return {kept.substr(0, pointPos), kept.substr(pointPos)};
    // A negative pointPos becomes leading fraction zeros: 0.006 at 2 decimals keeps "1" at
    // pointPos -1 and returns "01".
    return {std::string(), std::string(-pointPos, '0') + kept};
}

} // namespace

// The picture runs from the first to the last of 0 # . , and the text around it becomes prefix and
// suffix: "$#,##0.00 USD" gives prefix "$", suffix " USD", grouping, 1 minimum integer digit and 2
// decimals. A format with none of these characters stays invalid.
Picture ParsePicture(const QString& format) {
    Picture p;
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < format.size(); ++i)
        if (IsPictureChar(format[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0)
        return p;
    p.prefix = format.left(first);
    p.suffix = format.mid(last + 1);
    bool afterPoint = false;
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('.'))
            afterPoint = true;
        else if (c == QLatin1Char(','))
            p.grouping = true;
        else if (c == QLatin1Char('0'))
            ++(afterPoint ? p.minDecimals : p.minIntDigits);
        // After the point, both 0 and # raise the decimal maximum, but only 0 raises the minimum.
        if (afterPoint && (c == QLatin1Char('0') || c == QLatin1Char('#')))
            ++p.maxDecimals;
    }
    p.valid = true;
    return p;
}

QString FormatFloat(const QString& format, double value, const QLocale& locale) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    const Picture picture = ParsePicture(format);
    if (!picture.valid)
        return QString::number(value, 'g', 15).replace(QLatin1Char('.'), locale.decimalPoint());

    auto [whole, fraction] = RoundedDigits(value, picture.maxDecimals);
    // Zero is judged after rounding, so -0.001 at 2 decimals prints without a minus sign.
    const bool zero = whole.find_first_not_of('0') == std::string::npos &&
                      fraction.find_first_not_of('0') == std::string::npos;
    // Leading zeros are removed, then padded back to minIntDigits: with "#.##", 0.5 prints ".5".
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    if (static_cast<int>(whole.size()) < picture.minIntDigits)
        whole.insert(0, picture.minIntDigits - whole.size(), '0');
    // Fraction zeros beyond minDecimals are trimmed, and an empty fraction also drops the decimal
    // point.
    while (static_cast<int>(fraction.size()) > picture.minDecimals && fraction.back() == '0')
        fraction.pop_back();

    QString result;
    if (value < 0 && !zero)
        result += locale.negativeSign();
    result += picture.prefix;
    const QString group = locale.groupSeparator();
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A separator precedes each digit whose remaining count is a multiple of three, so 1234567
        // prints as 1,234,567 in the locale's separator.
        if (picture.grouping && i > 0 && (whole.size() - i) % 3 == 0)
            result += group;
        result += QLatin1Char(whole[i]);
    }
    if (!fraction.empty())
        result += locale.decimalPoint() +
                  QString::fromLatin1(fraction.data(), static_cast<qsizetype>(fraction.size()));
    return result + picture.suffix;
}

} // namespace nervalo
