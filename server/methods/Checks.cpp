/*
 * Implements the argument checks declared in Checks.h, plus Now. Each check reads the typed value
 * from Args and returns it unchanged when it passes. A value out of range throws InvalidParams; a
 * blank required text or an unknown account throws Validation. NaN and infinity fail every numeric
 * check because each one tests std::isfinite before the range.
 */
#include "Checks.h"
#include "MethodError.h"
#include "codec/Wire.h"
#include "store/Accounts.h"
#include <cmath>

namespace nervalo {

namespace {
// Turns the 0-based position into the 1-based one users see; for example, position 7 named "fiyat"
// gives "parameter 8 (fiyat)".
QString Param(int i, const char* name) {
    return QStringLiteral("parameter %1 (%2)").arg(i + 1).arg(QLatin1String(name));
}

// 9999-12-31 as a day count.
constexpr double kLastDay = 2958465;
} // namespace

double Now() {
    return ToOleDate(QDateTime::currentDateTime());
}

// Both bounds are inclusive: 0 and 100 pass, and 100.5 fails.
double RateArg(const Args& args, int i, const char* name) {
    const double v = args.number(i);
    if (!std::isfinite(v) || v < 0 || v > 100)
        throw InvalidParams(Param(i, name) + QStringLiteral(" must be a rate from 0 to 100"));
    return v;
}

int WholeArg(const Args& args, int i, const char* name, double lo, double hi) {
    const double v = args.number(i);
    if (!std::isfinite(v) || v < lo || v > hi)
        throw InvalidParams(Param(i, name) +
                            QStringLiteral(" must be from %1 to %2").arg(lo, 0, 'f', 0).arg(hi, 0, 'f', 0));
    // The fraction is tested after the range: 3.5 fails even within 1 to 1000000, while 3.0
    // returns 3.
    if (v != std::trunc(v))
        throw InvalidParams(Param(i, name) + QStringLiteral(" must be a whole number"));
    return static_cast<int>(v);
}

double AmountArg(const Args& args, int i, const char* name) {
    const double v = args.number(i);
    // Inclusive range: 0 and 1e12 both pass.
    if (!std::isfinite(v) || v < 0 || v > 1e12)
        throw InvalidParams(Param(i, name) + QStringLiteral(" must be an amount from 0 to 1000000000000"));
    return v;
}

double DateArg(const Args& args, int i, const char* name) {
    const double v = args.number(i);
    // The range is inclusive, from day 1 up to kLastDay.
    if (!std::isfinite(v) || v < 1 || v > kLastDay)
        throw InvalidParams(Param(i, name) + QStringLiteral(" must be a date (a day count from 1899-12-30)"));
    return v;
}

int IntegerArg(const Args& args, int i, const char* name, int lo, int hi) {
    const int v = args.integer(i);
    if (v < lo || v > hi)
        throw InvalidParams(Param(i, name) + QStringLiteral(" must be from %1 to %2").arg(lo).arg(hi));
    return v;
}

QString TextArg(const Args& args, int i, const char* name, int maxLength, bool required) {
    const QString v = args.text(i);
    // Length counts QString UTF-16 units and is tested before blankness, so an over-long blank
    // text answers 400, not 422.
    if (v.size() > maxLength)
        throw InvalidParams(Param(i, name) + QStringLiteral(" is longer than %1 characters").arg(maxLength));
    // Blank means empty after trimming whitespace, and it is refused only when required is set.
    if (required && v.trimmed().isEmpty())
        throw Validation(Param(i, name) + QStringLiteral(" must not be blank"));
    return v;
}

void RequireAccount(int carino) {
    // An empty AccountDiscounts result is the signal that the account is missing; ApplyTerms
    // relies on this before dereferencing the same lookup.
    if (!AccountDiscounts(carino))
        throw Validation(QStringLiteral("there is no current account %1").arg(carino));
}

} // namespace nervalo
