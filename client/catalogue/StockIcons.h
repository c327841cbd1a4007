#pragma once
// The catalogue's pictures: the six stock states, the picture/new/campaign
// markers and the search-bar buttons, drawn as SVG in the program's palette.
// The legend strip and every stock grid take their state icons from here.
#include <QIcon>
#include <QList>
#include <QString>

namespace nervalo {

// Registers the catalogue's resources; call once before the first icon (the
// resources live in a static library, so the linker needs the reference).
void InitCatalogueResources();

// Stock states as the server sends them in DURUM.
enum class StokDurumu {
    Yok = 0,
    Var = 1,
    TelefonAciniz = 2,
    Yolda = 3,
    OzelSiparis = 4,
    TedarikSurecinde = 5
};

// The icon of a state 0–5; a null icon for any other value.
QIcon StockStateIcon(int state);
// The state's name as the lists know it ("Var", "Yok", "Telefon Açınız", …); empty for others.
QString StockStateText(int state);

QIcon PictureIcon();   // RESIM = 1
QIcon NewIcon();       // Y = 1
QIcon CampaignIcon();  // K = 1
QIcon EmptyIcon();     // the "no" picture of Y and K: nothing to see
QIcon SearchIcon();    // "Ara"
QIcon ClearIcon();     // "Temizle"
QIcon SearchBoxIcon(); // left of the search box

// The legend strip under the tabs: state and caption, in display order.
struct LegendEntry {
    StokDurumu state;
    QString caption;
};
QList<LegendEntry> LegendEntries();
inline const QString kLegendTitle = QStringLiteral("Durum Açıklaması:    ");

} // namespace nervalo
