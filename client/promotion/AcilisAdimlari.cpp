/*
 * Fetches and applies the start-up promotion data: the ticker text, the advertisement count and
 * the balloon counts. Each fetch opens the given clone with report 1, builds a
 * TServerMethods1Client proxy on it for a single call, closes the clone and hands back an
 * optional. The apply functions then write that result into a widget or into tab captions.
 * BalonBasliklari turns one row into sheet and caption pairs, and BalonYaz feeds every pair to the
 * caption callback in row order.
 */
#include "AcilisAdimlari.h"
#include "common/BaglantiAc.h"
#include "kit/Marquee.h"
#include "remote/TServerMethods1Client.h"

namespace nervalo {

std::optional<QString> KayanYaziGetir(RemoteConnection& clone) {
    if (!BaglantiAc(clone, 1))
        return std::nullopt;
    QString text;
    {
        TServerMethods1Client proxy(clone);
        text = proxy.KayanYaziGetir();
    }
    clone.Close();
    return text;
}

void KayanYaziUygula(Marquee& kayanyazi, const QString& text) {
    kayanyazi.SetActive(false);
    // Clearing happens for every text, so a blank text leaves the ticker running with no items.
    kayanyazi.ClearItems();
    // trimmed() only decides whether the text is blank; the untrimmed text is what gets added.
    if (!text.trimmed().isEmpty())
        kayanyazi.AddItem(text, Marquee::ItemStyle::Html);
    kayanyazi.SetActive(true);
}

std::optional<qint32> AcilisReklamAdetGetir(RemoteConnection& clone) {
    if (!BaglantiAc(clone, 1))
        return std::nullopt;
    // This stays nullopt when the proxy throws, so the caller cannot tell a failed call from a
    // failed open.
    std::optional<qint32> adet;
    try {
        TServerMethods1Client proxy(clone);
        adet = proxy.AcilisReklamAdet();
    } catch (const std::exception&) {
        // No count, no advertisement window: nothing to tell the user.
    }
    clone.Close();
    return adet;
}

QString DuyurularBasligi(qint32 adet) {
    // Example: 3 gives "3=Duyurular".
    return QString::number(adet) + QStringLiteral("=Duyurular");
}

std::optional<QList<BalonSatiri>> BalonGetir(RemoteConnection& clone, std::unique_ptr<TSonucBilgisi> kopya) {
    if (!BaglantiAc(clone, 1))
        return std::nullopt;
    QList<BalonSatiri> satirlar;
    {
        TServerMethods1Client proxy(clone);
        // The login copy is moved into the call. A null reader yields an empty list, not nullopt.
        TableReader* reader = proxy.BalonGetir(std::move(kopya));
        while (reader && reader->Next()) {
            // A row with fewer than five columns is skipped instead of being read in part.
            if (reader->ColumnCount() < 5)
                continue;
            BalonSatiri s;
            s.sepet = reader->Value(0).toInt();
            s.yeniler = reader->Value(1).toInt();
            s.kampanyali = reader->Value(2).toInt();
            s.dorduncu = reader->Value(3).toInt();
            s.bakiye = reader->Value(4).toDouble();
            satirlar.append(s);
        }
    }
    clone.Close();
    return satirlar;
}

QList<std::pair<QString, QString>> BalonBasliklari(const BalonSatiri& satir, const QLocale& locale) {
    QLocale plain = locale;
    // Without group separators, 1234.5 in a locale with a comma decimal separator becomes "1234,5"
    // and not "1.234,5".
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString bakiye = plain.toString(satir.bakiye, 'f', QLocale::FloatingPointShortest);
    // dorduncu is not used here, so every row gives exactly four pairs.
    return {
        {QStringLiteral("ssepet"), QString::number(satir.sepet) + QStringLiteral("=Sepet")},
        {QStringLiteral("syeniler"), QString::number(satir.yeniler) + QStringLiteral("=Yeni Stoklar")},
        {QStringLiteral("skampanyali"), QString::number(satir.kampanyali) + QStringLiteral("=Kampanyalı")},
        {QStringLiteral("sTabbakiyeler"), bakiye + QStringLiteral("=Bakiyeler")},
    };
}

void BalonYaz(const QList<BalonSatiri>& satirlar, const SekmeBasligi& baslik, const QLocale& locale) {
    // An empty callback means nothing is written.
    if (!baslik)
        return;
    for (const BalonSatiri& s : satirlar) {
        for (const auto& [sheet, caption] : BalonBasliklari(s, locale))
            baslik(sheet, caption);
    }
}

} // namespace nervalo
