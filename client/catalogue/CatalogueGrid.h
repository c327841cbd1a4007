#pragma once
// What the catalogue's grids (stock list, new products, campaign products)
// have in common: their columns, declared as tables, the icon cells, and the
// look and behaviour of a product list.
#include "kit/DataGrid.h"
#include <initializer_list>

namespace nervalo {

// How a declared column's cells look.
enum class Hucre {
    Etiket,      // label, centred vertically, wrapping at word boundaries
    TekSatir,    // label on one line (no wrap), centred vertically
    Ortali,      // label centred both ways, one line
    Durum,       // stock-state icon, centred
    Resim,       // picture marker icon
    Yeni,        // new-item icon, centred
    Kampanya,    // campaign icon, centred
    KampanyaVar, // campaign icon, left: 0 shows nothing, 1 the icon
};

// One column of a list as its table declares it. `caption` empty: the field
// name is the header; `width` 0: the kit's default width.
struct KolonTanimi {
    const char* field;
    const char* caption;
    bool shown;
    int weight;
    int width;
    bool chooser;
    Hucre cell;
};

// Adds the declared columns to `grid`, in order. The hidden code columns
// STOK_STOKNO, BARKOD_BARKODNO, DPKOD, KALAN and PKOD can be neither filtered
// nor focused; all but STOK_STOKNO can also be neither grouped, sized nor
// moved, and have their minimum widths (84, or 404 for DPKOD and PKOD).
void KolonlariEkle(DataGrid& grid, std::initializer_list<KolonTanimi> columns);

// The icon column for a cell kind (Durum, Resim, Yeni, Kampanya, KampanyaVar).
GridColumn IkonKolonu(Hucre cell);

// The common setup of a product list: read-only rows selected whole,
// incremental search, header filter buttons, header height 40, a white grid,
// a 5-pixel row indicator, `colors`, the header in white bold Arial 13 px,
// cells in `font`, and a footer with a row count under OEM1 and one bound to
// no column.
void UrunGridiKur(DataGrid& grid, const GridColors& colors, const QFont& font);

// The column switch the user-type table uses: shows the column (by field)
// and offers it in the chooser, or takes both away. Unknown fields are ignored.
void KolonGoster(DataGrid& grid, const QString& field, bool shown);

// A font by family and pixel size.
QFont Yazi(const char* family, int pixels, bool bold = false);

} // namespace nervalo
