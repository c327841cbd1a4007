/*
 * Turns the catalogue's column tables into grid columns and gives product grids their shared
 * setup. KolonlariEkle starts each column from IkonKolonu, which yields an icon column for icon
 * cell kinds and a label column for the others. It then applies the table's values and the limits
 * of the hidden code columns. The tabs here call UrunGridiKur after KolonlariEkle, so its first
 * footer summary can find the OEM1 column.
 */
#include "CatalogueGrid.h"
#include "StockIcons.h"
#include <QHeaderView>
#include <QTableView>

namespace nervalo {

namespace {
constexpr int kHeaderHeight = 40;

// The minimum width of a hidden code column; 0 for the others.
int KodKolonuEnAz(const QString& field) {
    // DPKOD and PKOD get 404 pixels, BARKOD_BARKODNO and KALAN get 84; any other field gets 0,
    // which also means "not a fixed code column".
    if (field == QLatin1String("DPKOD") || field == QLatin1String("PKOD"))
        return 404;
    if (field == QLatin1String("BARKOD_BARKODNO") || field == QLatin1String("KALAN"))
        return 84;
    return 0;
}

bool KodKolonu(const QString& field) {
    // STOK_STOKNO is a code column with no minimum width, so it stays groupable, sizable and
    // movable.
    return field == QLatin1String("STOK_STOKNO") || KodKolonuEnAz(field) > 0;
}

GridColumn Etiket(Hucre cell) {
    GridColumn c;
    // Only Ortali centres horizontally and only Etiket wraps; TekSatir stays left-aligned on one
    // line.
    c.alignment = cell == Hucre::Ortali ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
    c.wordWrap = cell == Hucre::Etiket;
    return c;
}
} // namespace

QFont Yazi(const char* family, int pixels, bool bold) {
    QFont f{QString::fromLatin1(family)};
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

GridColumn IkonKolonu(Hucre cell) {
    GridColumn c;
    c.kind = CellKind::Icon;
    c.alignment = Qt::AlignCenter;
    switch (cell) {
    case Hucre::Durum:
        // The server sends states 1 and 5 as texts in some lists; the
        // items compare as numbers, so both forms find their picture.
        for (int state = 0; state <= 5; ++state) {
            c.images.append(StockStateIcon(state));
            // States 1 and 5 are stored as strings and the others as ints; each item's third
            // member equals the state, the position at which its picture was just appended.
            const QVariant value =
                state == 1 || state == 5 ? QVariant(QString::number(state)) : QVariant(state);
            c.items.append({value, StockStateText(state), state});
        }
        break;
    case Hucre::Resim:
        c.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        c.images = {PictureIcon()};
        c.items = {{1, QStringLiteral("Var"), 0}, {0, QStringLiteral("Yok"), -1}};
        break;
    case Hucre::Yeni:
        c.images = {EmptyIcon(), NewIcon()};
        c.items = {{0, QStringLiteral("Hayır"), 0}, {1, QStringLiteral("Evet"), 1}};
        c.defaultImage = 0;
        break;
    case Hucre::Kampanya:
        c.images = {EmptyIcon(), CampaignIcon()};
        c.items = {{0, QString(), 0}, {1, QStringLiteral("Evet"), 1}};
        break;
    case Hucre::KampanyaVar:
        c.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        c.images = {EmptyIcon(), CampaignIcon()};
        // This differs from Kampanya only in its left alignment and in -1 instead of 0 as the
        // third member of value 0, which is the header's "0 shows nothing".
        c.items = {{0, QString(), -1}, {1, QStringLiteral("Evet"), 1}};
        break;
    case Hucre::Etiket:
    case Hucre::TekSatir:
    case Hucre::Ortali:
        // Label kinds return straight from Etiket and keep the default kind, not Icon.
        return Etiket(cell);
    }
    return c;
}

void KolonlariEkle(DataGrid& grid, std::initializer_list<KolonTanimi> columns) {
    for (const KolonTanimi& t : columns) {
        GridColumn c = IkonKolonu(t.cell);
        // A null field gives an empty field name, which is never a code column.
        c.fieldName = t.field ? QString::fromLatin1(t.field) : QString();
        c.caption = QString::fromUtf8(t.caption);
        c.visible = t.shown;
        c.tag = t.weight;
        // Width 0 keeps the kit's default width.
        if (t.width > 0)
            c.width = t.width;
        c.inChooser = t.chooser;
        if (KodKolonu(c.fieldName)) {
            c.filtering = false;
            c.focusing = false;
            c.minWidth = KodKolonuEnAz(c.fieldName);
            // Example: DPKOD gets minWidth 404 and cannot be grouped, sized or moved, while
            // STOK_STOKNO gets 0 and keeps all three.
            const bool fixed = c.minWidth > 0;
            c.grouping = !fixed;
            c.sizing = !fixed;
            c.moving = !fixed;
        }
        grid.AddColumn(std::move(c));
    }
}

void UrunGridiKur(DataGrid& grid, const GridColors& colors, const QFont& font) {
    grid.setFont(font);
    grid.View()->horizontalHeader()->setFont(Yazi("Arial", 13, true));
    grid.SetColors(colors);
    grid.SetHeaderHeight(kHeaderHeight);
    grid.SetIndicator(true, 5);
    grid.SetGridLines(true);
    grid.SetFilterButtons(true);
    grid.SetIncrementalSearch(true);
    grid.SetFooterVisible(true);
    // Two count summaries: one under OEM1, whose lookup gives a negative index when the grid has
    // no such field, and one bound to no column.
    grid.AddSummary({SummaryKind::Count, QString(), grid.ColumnOfField(QStringLiteral("OEM1")), QString()});
    grid.AddSummary({SummaryKind::Count, QString(), -1, QString()});
}

void KolonGoster(DataGrid& grid, const QString& field, bool shown) {
    const int c = grid.ColumnOfField(field);
    // An unknown field returns before anything changes.
    if (c < 0)
        return;
    grid.SetColumnVisible(c, shown);
    // Visibility and chooser change together, so a column hidden by user type cannot be brought
    // back through the chooser.
    grid.SetColumnInChooser(c, shown);
}

} // namespace nervalo
