#pragma once
// The stock search's small rules, apart from its window so they can be
// checked on their own: the letters a typed key becomes, the minimum search
// text, the price-information text and the wide/narrow layout switch.
#include <QChar>
#include <QLocale>
#include <QString>

namespace nervalo {

// A typed character as it enters the search box: ğ Ğ ü Ü ş Ş ö Ö ç Ç İ ı
// become g G u U s S o O c C I I; anything else is unchanged. Only typed keys
// pass through here — pasted or programmatically set text keeps its letters.
QChar AramaHarfi(QChar typed);

// True when the search text, trimmed, has at least three characters.
bool AramaMetniYeterli(const QString& text);
inline const QString kEnAzUcHarf = QStringLiteral("Lütfen en az 3 harf giriniz !");

// The "Fiyat Bilgisi" cell: one line per price, each ending in CR LF; the
// campaign line only when `kampanyaFiyati` > 0. Amounts as "#,###,##0.00" in
// `locale`.
QString FiyatBilgisiMetni(double listeFiyati, double kampanyaFiyati, double netFiyat, double kdvDahil,
                          const QLocale& locale = QLocale());

// The stock grid shows the four price columns above this window width and the
// price-information cell at or below it.
inline constexpr int kGenisEkranSiniri = 1152;
inline bool GenisDuzen(int windowWidth) {
    return windowWidth > kGenisEkranSiniri;
}

} // namespace nervalo
