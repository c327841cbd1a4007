#pragma once
// What the distributor shows its dealers: announcement screens, opening
// advertisements, the three banners and the ticker text.
#include "records/mobilstok.h"
#include <QByteArray>
#include <optional>

namespace nervalo {

// The active announcement screens in display order; each picture as
// hexadecimal text (two upper-case digits per byte), empty when it has none.
TAcilisEkranlariki Announcements();

// How many active opening advertisements there are.
int AdvertisementCount();
// The advertisement at 0-based position `index`; nullopt outside 0 … count − 1.
std::optional<TAcilisEkran> Advertisement(int index);

// The picture file of banner place 1 (header), 2 (upper) or 3 (lower);
// empty when the place has none.
QByteArray Banner(int place);

// The ticker line (a little HTML); empty when none is set.
QString TickerText();

// A setting by key; `fallback` when it is not set.
QString Setting(const QString& key, const QString& fallback = {});
void SetSetting(const QString& key, const QString& value);

} // namespace nervalo
