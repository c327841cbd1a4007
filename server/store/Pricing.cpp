#include "Pricing.h"
#include <QStringList>
#include <cmath>

namespace nervalo {

double Round2(double value) {
    const double cents = QString::number(value * 100.0, 'g', 15).toDouble();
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
