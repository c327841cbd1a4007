#include "Pricing.h"
#include <QStringList>
#include <cmath>

namespace nervalo {

namespace {
// Fifteen significant digits, the noise cut, move a cent amount below 10^12
// by at most 5e-4: it can only change the rounding when the fraction lies
// that close to one half.
constexpr double kPlainRange = 1e12;
constexpr double kNearHalf = 1e-3;

double RoundThroughDecimal(double cents) {
    return std::round(QString::number(cents, 'g', 15).toDouble());
}
} // namespace

double Round2(double value) {
    const double cents = value * 100.0;
    const double magnitude = std::fabs(cents);
    // NaN and infinity fail the comparison and take the decimal way too.
    if (!(magnitude < kPlainRange) || std::fabs(magnitude - std::floor(magnitude) - 0.5) < kNearHalf)
        return RoundThroughDecimal(cents) / 100.0;
    return std::round(cents) / 100.0;
}

double NetPrice(double price, const DiscountRates& rates) {
    double net = price;
    for (const double rate : rates)
        net *= 1.0 - rate / 100.0;
    return Round2(net);
}

QString DiscountText(const DiscountRates& rates) {
    QStringList parts;
    for (const double rate : rates)
        if (rate != 0)
            parts << QString::number(rate, 'g', 10);
    return parts.join(QLatin1Char('+'));
}

LineAmounts ComputeLine(double quantity, double price, const DiscountRates& rates, double vatRate) {
    LineAmounts a;
    a.tutar = Round2(quantity * price);
    a.netBirimFiyat = NetPrice(price, rates);
    a.netTutar = Round2(quantity * a.netBirimFiyat);
    a.indirimTutar = Round2(a.tutar - a.netTutar);
    a.vergiTutari = Round2(a.netTutar * vatRate / 100.0);
    return a;
}

} // namespace nervalo
