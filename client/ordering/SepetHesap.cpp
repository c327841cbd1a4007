#include "SepetHesap.h"
#include "kit/ClientDataSet.h"
#include <QLocale>
#include <algorithm>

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
