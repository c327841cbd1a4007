/*
 * Maps a stock state 0–5 to an SVG icon and a display name through one table indexed by state, and
 * serves the fixed marker and search-bar icons from the catalogue's Qt resource. Every icon getter
 * first makes sure the resource is registered, so callers need no setup order. The legend list has
 * its own display order, which differs from the enum's numeric order.
 */
#include "StockIcons.h"

// Kept outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void InitCatalogueQrc() {
    Q_INIT_RESOURCE(catalogue);
}

namespace nervalo {

namespace {
QIcon Svg(const char* name) {
    return QIcon(QStringLiteral(":/catalogue/icons/%1.svg").arg(QLatin1String(name)));
}

struct StateInfo {
    const char* icon;
    const char* text;
};
// Indexed by state.
const StateInfo kStates[] = {
    {"durum-yok", "Yok"},     {"durum-var", "Var"},           {"durum-telefon", "Telefon Açınız"},
    {"durum-yolda", "Yolda"}, {"durum-ozel", "Özel Sipariş"}, {"durum-tedarik", "Tedarik Sürecinde"},
};
} // namespace

void InitCatalogueResources() {
    // A function-local static runs its initializer once, even across threads, so later calls only
    // read the flag.
    static const bool done = (InitCatalogueQrc(), true);
    Q_UNUSED(done);
}

QIcon StockStateIcon(int state) {
    // The bounds match the six table entries; for example state 6 returns a null icon without
    // reading past the table.
    if (state < 0 || state > 5)
        return {};
    InitCatalogueResources();
    return Svg(kStates[state].icon);
}

// Text needs no resources, so no registration happens here.
QString StockStateText(int state) {
    return state < 0 || state > 5 ? QString() : QString::fromUtf8(kStates[state].text);
}

QIcon PictureIcon() {
    InitCatalogueResources();
    return Svg("resim");
}

QIcon NewIcon() {
    InitCatalogueResources();
    return Svg("yeni");
}

QIcon CampaignIcon() {
    InitCatalogueResources();
    return Svg("kampanya");
}

QIcon EmptyIcon() {
    InitCatalogueResources();
    return Svg("bos");
}

QIcon SearchIcon() {
    InitCatalogueResources();
    return Svg("ara");
}

QIcon ClearIcon() {
    InitCatalogueResources();
    return Svg("temizle");
}

QIcon SearchBoxIcon() {
    InitCatalogueResources();
    return Svg("arama-kutusu");
}

QList<LegendEntry> LegendEntries() {
    return {
        {StokDurumu::Var, QStringLiteral(" Stok mevcut  ")},
        {StokDurumu::TelefonAciniz, QStringLiteral(" Telefon Açınız  ")},
        {StokDurumu::Yolda, QStringLiteral(" Yolda  ")},
        {StokDurumu::TedarikSurecinde, QStringLiteral(" Tedarik Sürecinde ")},
        {StokDurumu::OzelSiparis, QStringLiteral(" Özel Sipariş  ")},
        {StokDurumu::Yok, QStringLiteral(" Yok  ")},
    };
}

} // namespace nervalo
