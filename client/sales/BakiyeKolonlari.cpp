/*
 * Builds the order-line grid from one static table of column rows, then switches single columns on
 * or off. SiparisGridiKur walks kKolonlar in order and turns each row into a GridColumn, applying
 * the changes for the chosen window. It then places the footer summaries on columns found by field
 * name and sets the grid options. The rule functions work on the finished grid through KolonAc,
 * which finds a column by field and sets its visibility and chooser offer together. They must
 * therefore run after SiparisGridiKur; before it every lookup fails and nothing changes.
 */
#include "BakiyeKolonlari.h"
#include "catalogue/StockIcons.h"
#include "kit/DataGrid.h"

namespace nervalo {

namespace {
// One column of the table. The field is read as Latin-1 and the caption as UTF-8; the tag reaches
// the column only in the backorder grid.
struct Satir {
    const char* field;
    const char* caption; // empty: the field name
    bool shown;
    bool chooser;
    int width; // 0: the grid's default
    int tag;   // weight in the width rule
};

// In display order.
const Satir kKolonlar[] = {
    {"VERILISTARIHI", "Sipariş Tarihi", true, true, 84, 1},
    {"SIRANO", "", false, false, 84, 0},
    {"SIPARISNO", "Sipariş No", false, false, 84, 0},
    {"TARIH", "Tarih", false, true, 84, 1},
    {"AKTAR", "", false, false, 84, 0},
    {"STOKNO", "", false, false, 84, 0},
    {"BARKOD", "Barkod", true, true, 196, 2},
    {"FINISHKOD", "FinishKod", true, true, 169, 2},
    {"OEMNO", "OEMNo", true, true, 178, 2},
    {"STOKADI", "Stok Açıklama", true, true, 291, 3},
    {"MIKTAR", "Miktar", true, true, 84, 1},
    {"BIRIMFIYAT", "Birim Fiyat", true, true, 84, 1},
    {"ILKFIYAT", "İlk Fiyat", false, false, 0, 1},
    {"TUTAR", "Tutar", true, true, 84, 1},
    {"INDIRIMYAZI", "İn.Oranı%", true, true, 0, 2},
    {"INDIRIMORANI1", "İn.Oranı%", false, true, 84, 1},
    {"INDIRIMORANI2", "", false, true, 84, 1},
    {"INDIRIMORANI3", "", false, true, 84, 1},
    {"INDIRIMORANI4", "", false, true, 0, 1},
    {"INDIRIMTUTAR", "İndirim Tutar", false, false, 84, 1},
    {"NETBIRIMFIYAT", "Net Fiyat", true, true, 84, 1},
    {"KDV", "", true, true, 84, 1},
    {"VERGITUTARI", "Vergi Tutarı", true, true, 84, 1},
    {"NETTUTAR", "Net Tutar", true, true, 84, 1},
    {"KUR", "Kur", false, true, 44, 1},
    {"KURTL", "", false, false, 84, 1},
    {"VERENIDNO", "", false, false, 84, 1},
    {"SAAT", "Saat", false, true, 84, 1},
    {"TESLIMID", "", false, false, 84, 1},
    {"KARGOID", "", false, false, 84, 1},
    {"ACIKLAMA", "Açıklama", false, true, 84, 1},
    {"IDNO", "", false, false, 84, 1},
    {"VERENSIRANO", "", false, false, 84, 1},
    {"VEREN", "Veren", true, true, 133, 1},
    {"CARIKOD", "Cari Kod", false, false, 204, 1},
    {"CARIADI", "Cari Adı", false, false, 404, 1},
    {"OEM1", "", false, true, 244, 1},
    {"OEM3", "", false, true, 244, 1},
    {"OEM2", "", false, true, 244, 1},
    {"OEM4", "", false, true, 244, 1},
    {"STOK_STOKNO", "", false, false, 84, 1},
    {"URETICIKODU", "", false, false, 404, 1},
    {"DIGERADI", "", false, true, 404, 1},
    {"DPKOD", "", false, true, 404, 1},
    {"MARKA", "Marka", false, true, 404, 1},
    {"MODEL", "Model", false, true, 404, 1},
    {"ANAGRUP", "Ana Grup", false, true, 404, 1},
    {"OZELKOD", "Özel Kod", false, true, 204, 1},
    {"PKOD", "", false, true, 404, 1},
    {"TESLIM", "", false, false, 354, 0},
    {"KARGO", "", false, false, 354, 0},
    {"TESLIMEDILEN", "Teslim Edilen", true, true, 74, 1},
    {"KALAN", "Kalan Bakiye", true, true, 74, 1},
    // The packet carries IDNO twice; the second copy shows nothing of its own.
    {"IDNO", "", false, false, 0, 0},
    {"STOKHAR_NO", "", false, false, 0, 0},
    {"ELDEKI", "Eldeki", false, false, 0, 1},
    {"DURUM", "Durum", true, true, 0, 1},
    {"ALINANSIPARIS", "", false, false, 0, 1},
    {"VERILENSIPARIS", "", false, false, 0, 1},
};

// Makes DURUM an icon column for states 0 to 5. Image n is StockStateIcon(n), and item n holds the
// state number first and last with StockStateText(n) between, so a cell holding 3 shows the icon
// and text of state 3. InitCatalogueResources runs before the first icon is fetched.
void DurumSimgeleri(GridColumn& c) {
    c.kind = CellKind::Icon;
    c.alignment = Qt::AlignCenter;
    InitCatalogueResources();
    for (int state = 0; state <= 5; ++state) {
        c.images.append(StockStateIcon(state));
        c.items.append({state, StockStateText(state), state});
    }
}
} // namespace

void SiparisGridiKur(DataGrid& grid, SiparisGridi tur) {
    const bool tumu = tur == SiparisGridi::Tumu;
    for (const Satir& s : kKolonlar) {
        const QString field = QLatin1String(s.field);
        // The all-orders grid leaves out the discount text and the fourth rate entirely, so
        // ColumnOfField finds neither there.
        if (tumu && (field == QLatin1String("INDIRIMYAZI") || field == QLatin1String("INDIRIMORANI4")))
            continue;
        GridColumn c;
        c.fieldName = field;
        c.caption = QString::fromUtf8(s.caption);
        c.visible = s.shown;
        c.inChooser = s.chooser;
        if (s.width > 0)
            c.width = s.width;
        // In the all-orders grid every column gets tag 0, whatever the table holds; only the
        // backorder grid carries weights.
        c.tag = tumu ? 0 : s.tag;
        // Also all-orders only: the first rate is shown although the table starts it hidden, while
        // rates 2 and 3 stay hidden and leave the chooser.
        if (tumu && field == QLatin1String("INDIRIMORANI1"))
            c.visible = true;
        if (tumu && (field == QLatin1String("INDIRIMORANI2") || field == QLatin1String("INDIRIMORANI3")))
            c.inChooser = false;
        if (field == QLatin1String("INDIRIMYAZI"))
            c.alignment = Qt::AlignCenter;
        if (field == QLatin1String("DURUM"))
            DurumSimgeleri(c);
        grid.AddColumn(c);
    }
    // Summaries are placed after every column exists, since ColumnOfField only finds columns
    // already added; the count has no field and sits under VERILISTARIHI.
    const auto at = [&grid](const char* field) { return grid.ColumnOfField(QLatin1String(field)); };
    grid.AddSummary({SummaryKind::Count, {}, at("VERILISTARIHI"), {}});
    grid.AddSummary({SummaryKind::Sum, QStringLiteral("MIKTAR"), at("MIKTAR"), {}});
    grid.AddSummary({SummaryKind::Sum, QStringLiteral("KALAN"), at("KALAN"), {}});
    grid.SetRowHeight(40);
    grid.SetHeaderHeight(40);
    grid.SetFilterButtons(true);
    grid.SetFooterVisible(true);
    grid.SetIncrementalSearch(true);
}

// Visibility and chooser offer always get the same value, so a column hidden here cannot be
// brought back through the chooser.
void KolonAc(DataGrid& grid, const QString& field, bool acik) {
    const int c = grid.ColumnOfField(field);
    if (c < 0)
        return;
    grid.SetColumnVisible(c, acik);
    grid.SetColumnInChooser(c, acik);
}

// Each column depends only on the entry point and the user type. From the tab with type 3,
// ILKFIYAT, ELDEKI, both order columns and DURUM are hidden. From the customer selection with type
// 0, ELDEKI and the order columns are shown and DURUM keeps its start state. From the previous
// orders with type 1, ELDEKI is shown but the order columns are hidden.
bool BakiyeKolonKurallari(DataGrid& grid, BakiyeGirisi giris, int musteriTipi) {
    const bool yonetici = musteriTipi == 2;
    KolonAc(grid, QStringLiteral("ILKFIYAT"), yonetici);
    const bool personel = giris == BakiyeGirisi::CariSecimi || musteriTipi == 1 || musteriTipi == 2;
    KolonAc(grid, QStringLiteral("ELDEKI"), personel);
    const bool siparisler = personel && giris != BakiyeGirisi::OncekiSiparisler;
    KolonAc(grid, QStringLiteral("ALINANSIPARIS"), siparisler);
    KolonAc(grid, QStringLiteral("VERILENSIPARIS"), siparisler);
    if (giris != BakiyeGirisi::CariSecimi && musteriTipi == 3)
        KolonAc(grid, QStringLiteral("DURUM"), false);
    return yonetici;
}

// Only ever opens ELDEKI and only ever hides DURUM. Any other user type keeps the table's start
// state: ELDEKI hidden, DURUM shown.
void TumSiparisKolonKurallari(DataGrid& grid, int musteriTipi) {
    if (musteriTipi == 1 || musteriTipi == 2)
        KolonAc(grid, QStringLiteral("ELDEKI"), true);
    if (musteriTipi == 3)
        KolonAc(grid, QStringLiteral("DURUM"), false);
}

} // namespace nervalo
