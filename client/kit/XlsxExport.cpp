/*
 * Writes a grid's shown rows to an .xlsx file through libxlsxwriter. Workbook opens the file in
 * constant-memory mode, where rows must be written in increasing order, and holds a CNumericLocale
 * so numbers print with a decimal point. ExportGridToXlsx checks the row count, collects the
 * visible columns with their number formats, writes captions in row 0 and data from row 1, then
 * closes the book so write errors surface as XlsxError. ExcelKaydet puts a save dialog and
 * extension handling in front of it.
 */
#include "kit/XlsxExport.h"
#include "kit/DataGrid.h"
#include "kit/SaveDialog.h"
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <locale.h>
#include <vector>
#include <xlsxwriter.h>

namespace nervalo {

namespace {

// A sheet's row limit, with the caption row counted, and the most characters a cell takes.
constexpr int kMaxSheetRows = 1048576;
constexpr int kMaxCellChars = 32767;

[[noreturn]] void Fail(const QString& message) {
    throw XlsxError(message.toStdString());
}

// Excel cuts nothing silently: a longer text would be refused, so it is
// shortened to what a cell holds.
QByteArray CellUtf8(const QString& text) {
    return (text.size() > kMaxCellChars ? text.left(kMaxCellChars) : text).toUtf8();
}

// The library prints numbers into the sheet's XML with printf, which
// follows LC_NUMERIC: under a Turkish locale 100.25 would go out as
// "100,25" and Excel would read it as text or 0. The writing thread uses
// the C numeric locale while a workbook is open (uselocale is per thread).
class CNumericLocale final {
public:
    CNumericLocale() {
        // Every other category stays as the process has it.
        const locale_t base = duplocale(LC_GLOBAL_LOCALE);
        c_ = base ? newlocale(LC_NUMERIC_MASK, "C", base) : locale_t{};
        // If no locale could be made, the thread keeps its own and the destructor has nothing to
        // undo.
        if (c_)
            previous_ = uselocale(c_);
        else if (base)
            freelocale(base);
    }
    ~CNumericLocale() {
        if (c_) {
            uselocale(previous_);
            freelocale(c_);
        }
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t c_{};
    locale_t previous_ = LC_GLOBAL_LOCALE;
};

class Workbook final {
public:
    explicit Workbook(const QString& path) : path_(path.toLocal8Bit()) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE; // rows go out in order: keeps a million rows off the heap
        // The library takes a narrow file name, hence the local 8-bit form of the path.
        book_ = workbook_new_opt(path_.constData(), &options);
        // Throwing here still destroys numbers_, so the thread's locale is restored.
        if (!book_)
            Fail(QStringLiteral("Excel dosyası oluşturulamadı: %1").arg(path));
        sheet_ = workbook_add_worksheet(book_, nullptr);
    }
    // When Close was never reached, for example because an exception left the export, the book is
    // still closed here and its error is ignored.
    ~Workbook() {
        if (book_)
            workbook_close(book_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_worksheet* Sheet() const { return sheet_; }
    lxw_format* NumberFormat(const QString& format) {
        lxw_format* f = workbook_add_format(book_);
        format_set_num_format(f, format.toUtf8().constData());
        return f;
    }
    lxw_format* Bold() {
        lxw_format* f = workbook_add_format(book_);
        format_set_bold(f);
        return f;
    }
    void Close(const QString& path) {
        // std::exchange clears book_ first, so the destructor does not close the book a second
        // time, even when Fail throws.
        const lxw_error error = workbook_close(std::exchange(book_, nullptr));
        if (error != LXW_NO_ERROR)
            Fail(QStringLiteral("Excel dosyası yazılamadı: %1 (%2)")
                     .arg(path, QString::fromUtf8(lxw_strerror(error))));
    }

private:
    CNumericLocale numbers_; // first: outlives the closing in the destructor
    QByteArray path_;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
};

struct ExportColumn {
    int column;
    int field;
    lxw_format* format;
};

} // namespace

void ExportGridToXlsx(const DataGrid& grid, const QString& path) {
    const DataGridModel& model = grid.Model();
    // Grouped, every group goes out expanded: its caption row, then its rows.
    const bool grouped = model.Grouped();
    const GridGroups& groups = model.Groups();
    // When grouped, each group adds its caption row to its data rows. The +1 below is the sheet's
    // caption row, so 1,048,575 rows fit and one more is refused.
    const int rows = grouped ? int(groups.Rows().size()) + groups.GroupCount() : model.Index().Count();
    if (rows + 1 > kMaxSheetRows)
        Fail(QStringLiteral("%1 satır bir Excel sayfasına sığmaz (en çok %2)")
                 .arg(rows)
                 .arg(kMaxSheetRows - 1));
    Workbook book(path);
    lxw_worksheet* sheet = book.Sheet();
    const ClientDataSet* ds = model.DataSet();

    std::vector<ExportColumn> columns;
    lxw_format* bold = book.Bold();
    for (const int c : grid.VisualColumns()) {
        if (!grid.Column(c).visible)
            continue;
        const int field = model.FieldIndex(c);
        lxw_format* format = nullptr;
        if (ds && field >= 0) {
            switch (ds->Data().column(field).type()) {
            case ColumnType::Date:
                format = book.NumberFormat(QStringLiteral("dd.mm.yyyy"));
                break;
            case ColumnType::DateTime:
                format = book.NumberFormat(QStringLiteral("dd.mm.yyyy hh:mm"));
                break;
            default:
                if (!ds->displayFormat(field).isEmpty())
                    format = book.NumberFormat(ds->displayFormat(field));
                break;
            }
        }
        const auto x = lxw_col_t(columns.size());
        // Converts pixel width to Excel character units at 7 pixels each, with a floor of 20
        // pixels: a 140-pixel column is 20 characters wide.
        worksheet_set_column(sheet, x, x, std::max(grid.ColumnWidth(c), 20) / 7.0, nullptr);
        worksheet_write_string(sheet, 0, x, CellUtf8(grid.Column(c).HeaderText()).constData(), bold);
        columns.push_back({c, field, format});
    }

    const auto writeRow = [&](int r, lxw_row_t y) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const auto& [c, field, format] = columns[i];
            const auto x = lxw_col_t(i);
            const GridColumn& gc = grid.Column(c);
            // A column bound to no field writes its exportText when it has one; otherwise the cell
            // stays empty, as it does for null fields.
            if (field < 0) {
                if (gc.exportText)
                    worksheet_write_string(sheet, y, x, CellUtf8(gc.exportText(r)).constData(), nullptr);
                continue;
            }
            const Column& column = ds->Data().column(field);
            if (column.isNull(r))
                continue;
            if (gc.kind == CellKind::Icon) {
                worksheet_write_string(sheet, y, x, CellUtf8(model.ItemText(c, r)).constData(), nullptr);
                continue;
            }
            switch (column.type()) {
            case ColumnType::Int:
            case ColumnType::Float:
            case ColumnType::Currency:
            case ColumnType::Date:
            case ColumnType::DateTime:
                // Dates and times go out as numbers carrying the date format chosen in the caption
                // loop, so Excel shows them as dates.
                worksheet_write_number(sheet, y, x, column.numberAt(r), format);
                break;
            case ColumnType::Bool:
                worksheet_write_boolean(sheet, y, x, column.boolAt(r), nullptr);
                break;
            case ColumnType::Text:
            case ColumnType::Memo:
                worksheet_write_string(sheet, y, x, CellUtf8(column.textAt(r)).constData(), nullptr);
                break;
            case ColumnType::Blob:
                break;
            }
        }
    };
    if (grouped) {
        lxw_row_t y = 1;
        for (int g = 0; g < groups.GroupCount(); ++g) {
            worksheet_write_string(sheet, y++, 0, CellUtf8(model.GroupText(g)).constData(), bold);
            const GridGroups::Group& group = groups.GroupAt(g);
            // groups.Rows() lists data rows in group order, and each group covers count entries
            // starting at first.
            for (int i = group.first; i < group.first + group.count; ++i)
                writeRow(groups.Rows()[std::size_t(i)], y++);
        }
    } else {
        for (int g = 0; g < rows; ++g)
            writeRow(model.Index().DataRow(g), lxw_row_t(g + 1));
    }
    book.Close(path);
}

QString ExcelKaydet(const DataGrid& grid, QWidget* parent) {
    QString path = FileDialogs().GetSaveFileName(parent, QString::fromLatin1(kExcelFilter));
    if (path.isEmpty())
        return {};
    // The suffix is compared in lower case: 'rapor' becomes 'rapor.xlsx', 'rapor.xls' and
    // 'rapor.XLS' gain an x, and 'rapor.csv' stays as typed.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty())
        path += QStringLiteral(".xlsx");
    else if (suffix == QStringLiteral("xls"))
        path += QLatin1Char('x');
    ExportGridToXlsx(grid, path);
    return path;
}

} // namespace nervalo
