#pragma once
// Excel export of a whole DataGrid: every row the grid shows (after its
// filters, in its order), its visible columns in the order the user sees
// them, the captions as the first row. Numbers are written as numbers (with
// the field's display format as their number format), dates as dates,
// booleans as booleans, texts as texts; icon cells write their item's text,
// check-box cells their value, columns bound to no field their exportText.
// A grouped grid goes out with every group expanded: each group's caption
// row ("Caption : value (rows)"), then its rows, whatever is collapsed on
// screen.
#include <QString>
#include <stdexcept>

class QWidget;

namespace nervalo {

class DataGrid;

class XlsxError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The dialog filter the program's "Excel Kaydet" buttons use.
inline constexpr const char* kExcelFilter = "Excel|*.xls*";

// Writes the grid to an .xlsx file at `path`; throws XlsxError when the file
// cannot be written or the grid has more rows than a sheet holds.
void ExportGridToXlsx(const DataGrid& grid, const QString& path);

// Asks for a file with the save dialog (filter "Excel|*.xls*") and exports
// the grid there. A name without extension or ending in ".xls" gets ".xlsx",
// since the file is in that format. Answers the written path, or an empty
// string when the user cancelled. Throws XlsxError as ExportGridToXlsx.
QString ExcelKaydet(const DataGrid& grid, QWidget* parent);

} // namespace nervalo
