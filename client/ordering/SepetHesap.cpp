#include "SepetHesap.h"
#include "kit/ClientDataSet.h"
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace nervalo {

namespace {
// Formats with a picture that drops the leading zero ("#,###,##.00"),
// removes the group separators and reads the text back: the value rounded
// at the picture's decimals. The C locale keeps the text machine-readable;
// the separators are only a vehicle, so the result is locale-independent.
double Rounded(double value, const char* picture) {
    const QLocale c = QLocale::c();
    QString text = FormatFloat(QLatin1String(picture), value, c);
    text.remove(c.groupSeparator());
    if (text.startsWith(QLatin1Char('.')))
        text.prepend(QLatin1Char('0'));
    else if (text.startsWith(QLatin1String("-.")))
        text.insert(1, QLatin1Char('0'));
    bool ok = false;
    const double result = text.toDouble(&ok);
    return ok ? result : value;
}

double Amount(const ClientDataSet& ds, int column) {
    return column < 0 ? 0.0 : ds.Fields(column).AsFloat();
}
} // namespace

double Yuvarla(double value) {
    // Totals call this once per line: the text round trip below costs
    // microseconds, so the plain cases are done in binary. The text rounds
    // the 15-digit decimal form D of the value half away from zero. With
    // x = |value| × 100 below 1e14, 100·D lies within ~5.1e-15·x of x: when
    // x is farther than 1e-13·x from a half cent, both round to the same
    // whole number of cents; when it is within 3.5e-16·x of one, the value
    // is so close to that half cent that D is the half cent itself, which
    // rounds up. Only the narrow band between goes through the text. Whole
    // cents are exact below 2^53 and cents ÷ 100 is the double the text
    // reads back.
    const double x = std::fabs(value) * 100;
    if (x < 1e14) {
        const double whole = std::floor(x);
        const double half = x - whole - 0.5;
        const double off = std::fabs(half);
        double cents = -1;
        if (off > 1e-13 * std::max(x, 1.0))
            cents = half > 0 ? whole + 1 : whole;
        else if (off <= 3.5e-16 * x)
            cents = whole + 1;
        if (cents == 0)
            return 0.0;
        if (cents > 0)
            return std::copysign(cents / 100, value);
    }
    return Rounded(value, "#,###,##.00");
}

double Yuvarla3(double value) {
    return Rounded(value, "#,###,##.000");
}

QString TutarYaz(double value) {
    return FormatFloat(QStringLiteral("#,###,##0.00"), value, QLocale());
}

QString GenelToplamYaz(double value) {
    return FormatFloat(QStringLiteral("#,###,##00.00"), value, QLocale());
}

SepetToplamlari SepetToplamHesapla(ClientDataSet& sepet) {
    SepetToplamlari t;
    if (!sepet.Active())
        return t;
    const int sec = sepet.FindField(QStringLiteral("SEC"));
    const int tutar = sepet.FindField(QStringLiteral("TUTAR"));
    const int indirim = sepet.FindField(QStringLiteral("INDIRIMTUTAR"));
    const int vergi = sepet.FindField(QStringLiteral("VERGITUTARI"));
    for (sepet.First(); !sepet.Eof(); sepet.Next()) {
        if (sec < 0 || sepet.Fields(sec).IsNull() || sepet.Fields(sec).AsFloat() != 1.0)
            continue;
        t.toplam = Yuvarla(t.toplam + Amount(sepet, tutar));
        t.indirim = Yuvarla(t.indirim + Amount(sepet, indirim));
        t.vergi = Yuvarla(t.vergi + Amount(sepet, vergi));
    }
    t.araToplam = Yuvarla(t.toplam - t.indirim);
    t.genelToplam = Yuvarla(t.araToplam + t.vergi);
    return t;
}

SiparisToplamlari SiparisToplamHesapla(ClientDataSet& satirlar) {
    SiparisToplamlari t;
    if (satirlar.Active()) {
        const int tutar = satirlar.FindField(QStringLiteral("TUTAR"));
        const int indirim = satirlar.FindField(QStringLiteral("INDIRIMTUTAR"));
        satirlar.DisableControls();
        for (satirlar.First(); !satirlar.Eof(); satirlar.Next()) {
            t.toplam = Yuvarla(t.toplam + Amount(satirlar, tutar));
            t.indirim = Yuvarla(t.indirim + Amount(satirlar, indirim));
        }
        satirlar.EnableControls();
    }
    t.araToplam = Yuvarla(t.toplam - t.indirim);
    t.vergi = Yuvarla(t.araToplam * 1.2) - t.araToplam;
    t.genelToplam = Yuvarla(t.araToplam + t.vergi);
    return t;
}

SatirTutarlari IndirimHesapla(double brut, const IndirimOranlari& oranlar, double kdv, double adet) {
    double n = brut;
    for (const double oran : oranlar)
        if (oran > 0)
            n -= n * oran / 100;
    SatirTutarlari s;
    s.indirimTutari = brut - n;
    s.netTutar = Yuvarla(n);
    s.netBirimFiyat = adet != 0 ? Yuvarla(s.netTutar / adet) : 0.0;
    s.vergiTutari = Yuvarla3(kdv * s.netTutar / 100);
    return s;
}

DetayTutarlari Hesapla(double birimfiyat, double adet, const IndirimOranlari& oranlar, double kdvoran) {
    const double f = kdvoran / 100 + 1;
    const SatirTutarlari s = IndirimHesapla(birimfiyat * adet, oranlar, kdvoran, adet);
    DetayTutarlari d;
    d.indtutar = s.indirimTutari;
    d.kdvdahiltutar = Yuvarla(s.netBirimFiyat * f);
    d.geneltutar = Yuvarla(d.kdvdahiltutar * adet);
    return d;
}

bool IndirimVarmi(const IndirimOranlari& oranlar) {
    return oranlar[0] + oranlar[1] + oranlar[2] + oranlar[3] > 1;
}

double KdvCikar(double fiyat) {
    return fiyat / 1.2;
}

int AdetSinirla(qint64 adet) {
    return static_cast<int>(std::clamp<qint64>(adet, kEnAzAdet, kEnCokAdet));
}

} // namespace nervalo
