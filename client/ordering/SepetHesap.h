#pragma once
// The cart's money arithmetic, kept free of windows so every window that
// shows a total (cart tab, stock detail window, order detail) computes it the
// same way: every running sum is rounded to two decimals after each addition.
#include <QString>
#include <array>

namespace nervalo {

class ClientDataSet;

// `value` rounded to two decimals, half away from zero, judged on its
// 15-significant-digit decimal text (so 2.675 gives 2.68).
double Yuvarla(double value);
// The same at three decimals.
double Yuvarla3(double value);

// "#,###,##0.00" with the default locale's separators.
QString TutarYaz(double value);

// The five totals of the cart tab.
struct SepetToplamlari {
    double toplam = 0;      // "Toplam:" — TUTAR of the selected lines
    double indirim = 0;     // "İndirim Toplam:" — INDIRIMTUTAR
    double araToplam = 0;   // "Ara Toplam:" — Yuvarla(toplam − indirim)
    double vergi = 0;       // "Vergi:" — VERGITUTARI
    double genelToplam = 0; // "Genel Toplam:" — Yuvarla(araToplam + vergi)
};

// Walks `sepet` from its first row; only rows whose SEC equals 1 count (any
// other value, null included, is unselected). Empty amounts count as 0. The
// dataset is left at its end. A closed dataset gives zeros.
SepetToplamlari SepetToplamHesapla(ClientDataSet& sepet);

// The totals of a sent order (order detail window): every line counts, and
// the VAT is always 20 % of the net amount, whatever the lines carry.
struct SiparisToplamlari {
    double toplam = 0;
    double indirim = 0;
    double araToplam = 0;
    double vergi = 0;       // Yuvarla(araToplam × 1.2) − araToplam
    double genelToplam = 0; // Yuvarla(araToplam + vergi)
};
SiparisToplamlari SiparisToplamHesapla(ClientDataSet& satirlar);
// The order's grand total: "#,###,##00.00" (at least two integer digits).
QString GenelToplamYaz(double value);

// ---- the stock detail window ----
using IndirimOranlari = std::array<double, 4>;

// Line amounts from the gross amount G (unit price × quantity).
struct SatirTutarlari {
    double indirimTutari = 0; // G − n, not rounded
    double netTutar = 0;      // Yuvarla(n)
    double netBirimFiyat = 0; // Yuvarla(netTutar ÷ adet); 0 when adet is 0
    double vergiTutari = 0;   // Yuvarla3(kdv × netTutar ÷ 100)
};
// n starts at G; each rate above 0, in order, takes its percentage off n;
// rates of 0 or below are skipped (never a surcharge).
SatirTutarlari IndirimHesapla(double brut, const IndirimOranlari& oranlar, double kdv, double adet);

// What the window shows beside the quantity and the price.
struct DetayTutarlari {
    double indtutar = 0;      // discount amount of the whole line
    double kdvdahiltutar = 0; // Yuvarla(net unit price × (1 + kdv/100))
    double geneltutar = 0;    // Yuvarla(kdvdahiltutar × adet)
};
DetayTutarlari Hesapla(double birimfiyat, double adet, const IndirimOranlari& oranlar, double kdvoran);

// The discount row is shown only when the four rates sum to more than 1.
bool IndirimVarmi(const IndirimOranlari& oranlar);
// The price with a VAT of 20 % taken out (F4 in the price edit).
double KdvCikar(double fiyat);

// The quantity edit's bounds; a typed quantity is clamped into them before
// it is sent.
inline constexpr int kEnAzAdet = 1;
inline constexpr int kEnCokAdet = 10000;
int AdetSinirla(qint64 adet);

} // namespace nervalo
