/*
 * Builds method paths, converts QDateTime values to and from day counts since 1899-12-30, and
 * writes JSON error bodies.
 */
#include "Wire.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace nervalo {

namespace {
// Day 0 of the count; for example, 1899-12-31 at 12:00 becomes 1.5.
const QDate kOleEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
} // namespace

// Adds a leading and a trailing slash only when they are missing. For example, "datasnap" gives
// "/datasnap/TServerMethods1/<method>", and an empty context gives "/TServerMethods1/<method>".
QString MethodPath(const QString& datasnapContext, const QString& method) {
    QString context = datasnapContext;
    if (!context.startsWith(QLatin1Char('/')))
        context.prepend(QLatin1Char('/'));
    if (!context.endsWith(QLatin1Char('/')))
        context.append(QLatin1Char('/'));
    return context + QLatin1String(kServerClass) + QLatin1Char('/') + method;
}

// Uses the date and time of day exactly as t holds them, with no time-zone conversion.
double ToOleDate(const QDateTime& t) {
    const qint64 days = kOleEpoch.daysTo(t.date());
    return static_cast<double>(days) + t.time().msecsSinceStartOfDay() / kMsPerDay;
}

QDateTime FromOleDate(double days) {
    // Uses floor, so for negative counts the fraction stays positive. For example, -0.25 becomes
    // 1899-12-29 at 18:00.
    const double whole = std::floor(days);
    const auto ms = static_cast<qint64>(std::llround((days - whole) * kMsPerDay));
    // The time is rounded to the nearest millisecond; a fraction that rounds up to a full day
    // carries over into the next date.
    return QDateTime(kOleEpoch.addDays(static_cast<qint64>(whole)), QTime(0, 0)).addMSecs(ms);
}

QByteArray ErrorBody(const QString& errorClass, const QString& message) {
    const QJsonObject error{{QStringLiteral("class"), errorClass}, {QStringLiteral("message"), message}};
    return QJsonDocument(QJsonObject{{QStringLiteral("error"), error}}).toJson(QJsonDocument::Compact);
}

} // namespace nervalo
