/*
 * Works out the client's side of an account statement. HareketTuruBul sorts a row's type text into
 * a window kind. EkstreHazirla reshapes the server table so that BAKIYE and D exist with the
 * client's column types. BakiyeHesapla then walks the rows and fills those two fields. The shared
 * kBakiye and kD constants keep the names the same in both steps, so EkstreHazirla must run first
 * or the walk's FieldByName lookups find nothing.
 */
#include "EkstreHesap.h"
#include <vector>

namespace nervalo {

namespace {
const QString kBakiye = QStringLiteral("BAKIYE");
const QString kD = QStringLiteral("D");
const QString kBos = QStringLiteral(" ");
const QString kBorclu = QStringLiteral("B");
const QString kAlacakli = QStringLiteral("A");

// A column of `rows` cells: 0 for Float, " " for Text.
Column Doldurulmus(const QString& name, ColumnType type, int rows) {
    Column c(name, type);
    // The second reserve argument is one unit per cell for Text, matching the one-byte " " each
    // cell receives, and 0 for Float.
    c.reserve(rows, type == ColumnType::Text ? std::size_t(rows) : 0);
    for (int r = 0; r < rows; ++r) {
        if (type == ColumnType::Text)
            c.appendBytes(" ");
        else
            c.appendDouble(0);
    }
    return c;
}
} // namespace

int HareketTuruBul(const QString& turadi) {
    if (turadi == QLatin1String("Tediye") || turadi == QLatin1String("Tahsilat"))
        return 1;
    // The exact collection names are tested first, so "Tahsilat" gives 1, "Satış Faturası" gives 2
    // and "" gives 0.
    if (turadi.contains(QLatin1String("Fatura"), Qt::CaseSensitive))
        return 2;
    return 0;
}

void BakiyeHesapla(ClientDataSet& ekstre) {
    if (!ekstre.Active())
        return;
    const int borcAlani = ekstre.FindField(QStringLiteral("BORC"));
    const int alacakAlani = ekstre.FindField(QStringLiteral("ALACAK"));
    const Field bakiye = ekstre.FieldByName(kBakiye);
    const Field d = ekstre.FieldByName(kD);
    // FindField gives a negative index for an absent field, which this lambda turns into 0 instead
    // of reading Fields(-1).
    const auto tutar = [&ekstre](int alan) { return alan < 0 ? 0.0 : ekstre.Fields(alan).AsFloat(); };
    ekstre.DisableControls();
    ekstre.First();
    // b carries across rows. With BORC/ALACAK of 100/0, 0/150 and 50/0, BAKIYE becomes 100, -50
    // and 0, and D becomes "B", "A" and " ".
    double b = 0;
    while (!ekstre.Eof()) {
        ekstre.Edit();
        b = b + (tutar(borcAlani) - tutar(alacakAlani));
        bakiye.SetAsFloat(b);
        d.SetAsString(kBos);
        if (b > 0)
            d.SetAsString(kBorclu);
        else if (b < 0)
            d.SetAsString(kAlacakli);
        ekstre.Post();
        ekstre.Next();
    }
    ekstre.First();
    ekstre.EnableControls();
}

Table EkstreHazirla(Table gelen) {
    const int rows = gelen.rowCount();
    std::vector<Column> columns;
    bool bakiyeVar = false;
    bool dVar = false;
    for (int i = 0; i < gelen.columnCount(); ++i) {
        const QString& name = gelen.column(i).name();
        // The match ignores case, so a server "bakiye" is dropped and rebuilt under the upper-case
        // name that BakiyeHesapla looks up. The server's values are discarded.
        if (name.compare(kBakiye, Qt::CaseInsensitive) == 0) {
            columns.push_back(Doldurulmus(kBakiye, ColumnType::Float, rows));
            bakiyeVar = true;
        } else if (name.compare(kD, Qt::CaseInsensitive) == 0) {
            columns.push_back(Doldurulmus(kD, ColumnType::Text, rows));
            dVar = true;
        } else {
            // gelen is taken by value, so moving its columns out leaves the caller's table
            // untouched.
            columns.push_back(std::move(gelen.column(i)));
        }
    }
    if (!bakiyeVar)
        columns.push_back(Doldurulmus(kBakiye, ColumnType::Float, rows));
    if (!dVar)
        columns.push_back(Doldurulmus(kD, ColumnType::Text, rows));
    // Columns are added empty, then given their cells.
    Table t;
    for (const Column& c : columns)
        t.addColumn(c.name(), c.type());
    // Index i matches the addColumn order, so each slot receives the cells of the column whose
    // name and type it was created with.
    for (std::size_t i = 0; i < columns.size(); ++i)
        t.column(int(i)) = std::move(columns[i]);
    return t;
}

} // namespace nervalo
