/*
 * Reads what dealers are shown from the duyuru, banner and ayar tables: announcement screens (tur
 * 1) and opening advertisements (tur 2) share one query and one row-to-record conversion, banners
 * are fetched by place, and settings, the ticker text among them, are key–value rows.
 */
#include "Promotions.h"
#include "Database.h"

namespace nervalo {

namespace {
std::shared_ptr<TAcilisEkran> Screen(const QSqlQuery& q) {
    auto screen = std::make_shared<TAcilisEkran>();
    screen->SetSiraNo(q.value(0).toInt());
    screen->SetBaslik(q.value(1).toString());
    screen->SetArama(q.value(2).toString());
    // The picture bytes become upper-case hexadecimal text; a NULL picture gives an empty byte
    // array and so empty text.
    screen->SetResim(QString::fromLatin1(q.value(3).toByteArray().toHex().toUpper()));
    return screen;
}

const char* const kScreens = "SELECT sirano, baslik, arama, resim FROM duyuru WHERE tur = ? AND aktif = 1 "
                             "ORDER BY sira, sirano";
} // namespace

TAcilisEkranlariki Announcements() {
    TAcilisEkranlariki::Screens screens;
    QSqlQuery q = Run(QLatin1String(kScreens), {1});
    while (q.next())
        screens << Screen(q);
    TAcilisEkranlariki list;
    list.SetEkranlar(screens);
    return list;
}

int AdvertisementCount() {
    return RunScalar(QStringLiteral("SELECT COUNT(*) FROM duyuru WHERE tur = 2 AND aktif = 1")).toInt();
}

std::optional<TAcilisEkran> Advertisement(int index) {
    if (index < 0)
        return std::nullopt;
    // Same ordering as Announcements, paged by OFFSET, so index 0 is the first active
    // advertisement by sira then sirano; an index past the end finds no row.
    QSqlQuery q = Run(QLatin1String(kScreens) + QStringLiteral(" LIMIT 1 OFFSET ?"), {2, index});
    if (!q.next())
        return std::nullopt;
    return *Screen(q);
}

QByteArray Banner(int place) {
    return RunScalar(QStringLiteral("SELECT resim FROM banner WHERE yer = ?"), {place}).toByteArray();
}

QString TickerText() {
    return Setting(QStringLiteral("kayanyazi"));
}

QString Setting(const QString& key, const QString& fallback) {
    const QVariant v = RunScalar(QStringLiteral("SELECT deger FROM ayar WHERE anahtar = ?"), {key});
    // An invalid value means no row matched, so the fallback is used; a stored empty string is
    // returned as it is.
    return v.isValid() ? v.toString() : fallback;
}

void SetSetting(const QString& key, const QString& value) {
    Run(QStringLiteral("INSERT INTO ayar (anahtar, deger) VALUES (?, ?) "
                       "ON CONFLICT (anahtar) DO UPDATE SET deger = excluded.deger"),
        {key, value});
}

} // namespace nervalo
