#pragma once
// The order-line grid shared by the backorder window and the all-orders
// window: the columns with their captions, start visibility, column-chooser
// offer, widths and weights, the state icons of DURUM, the footer (row count
// under "Sipariş Tarihi", sums under "Miktar" and "Kalan Bakiye") and the
// grid settings (read-only, incremental search, filter buttons, 40 px rows
// and header). Which extra columns an opener shows depends on where the
// window is opened from and on the user type: KolonKurallari.
#include <QString>

namespace nervalo {

class DataGrid;

// Which of the two windows the grid is for.
enum class SiparisGridi {
    Bakiyeler, // backorders: discount text column, weights
    Tumu,      // all order lines: no discount text, first rate shown, no weights
};

// Where the backorder window is opened from.
enum class BakiyeGirisi {
    CariSecimi,       // "Bakiyelerini Göster" of the customer selection
    Sekme,            // the main window's tab "Bakiyeler"
    OncekiSiparisler, // "Sipariş Bakiyeleriniz" of the previous orders
};

// Adds the columns, the footer and the settings to an empty grid.
void SiparisGridiKur(DataGrid& grid, SiparisGridi tur);

// Shows a column and offers it in the column chooser, or hides it and takes
// it out; nothing for a field the grid lacks.
void KolonAc(DataGrid& grid, const QString& field, bool acik);

// The backorder grid's columns for an entry point and a user type (the
// "İlk Fiyat" column; the quantities on hand and on order; DURUM). Answers
// whether the popup item "Fiyat Değiştir" is to be shown (user type 2).
bool BakiyeKolonKurallari(DataGrid& grid, BakiyeGirisi giris, int musteriTipi);

// The all-orders grid's columns for a user type: "Eldeki" for 1 and 2, no
// DURUM for 3.
void TumSiparisKolonKurallari(DataGrid& grid, int musteriTipi);

} // namespace nervalo
