#pragma once
// Money arithmetic of stock prices and cart lines: four chained discount
// rates and amounts rounded to two decimals.
#include <QString>
#include <array>

namespace nervalo {

using DiscountRates = std::array<double, 4>; // percent, applied one after the other

// Rounds to two decimals, half away from zero, after cutting the binary noise
// of the multiplication (1.005 → 1.01, as the client's own rounding does):
// the cent amount cut to fifteen significant digits, then rounded. Plain
// arithmetic except for fractions within a thousandth of a half cent.
double Round2(double value);

// price × Π(1 − rate/100), rounded.
double NetPrice(double price, const DiscountRates& rates);

// "10+5": the non-zero rates joined by "+"; empty when there is none. The
// client writes it after its own "%" caption.
QString DiscountText(const DiscountRates& rates);

struct LineAmounts {
    double tutar = 0;         // quantity × price
    double netBirimFiyat = 0; // net unit price
    double netTutar = 0;      // quantity × net unit price
    double indirimTutar = 0;  // tutar − netTutar
    double vergiTutari = 0;   // netTutar × VAT rate / 100
};

LineAmounts ComputeLine(double quantity, double price, const DiscountRates& rates, double vatRate);

} // namespace nervalo
