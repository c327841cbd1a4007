/*
 * Keeps a Table of typed columns behind a cursor (row_, bof_, eof_) and a state of Inactive,
 * Browse, Edit or Insert, and hands out Field objects that hold only a column index and read the
 * current row through the dataset. Edits take two paths. setFieldValue converts a value and
 * buffers it in editBuffer_ until Post writes it. setFieldNumber and setFieldText write straight
 * into the row and save the old cell in kept_ so Cancel can put it back. Every navigation call
 * first runs checkBrowseMode, which posts or cancels a pending edit. Changes reach observers as
 * reset, row or cursor notices, and while controls are disabled they collapse into one pending
 * reset.
 */
#include "kit/ClientDataSet.h"
#include "codec/Wire.h"
#include <QAnyStringView>
#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace nervalo {

namespace {

// Every error raised in this file goes through here as a DataSetError whose message is converted
// with toStdString.
[[noreturn]] void Fail(const QString& message) {
    throw DataSetError(message.toStdString());
}

QString NotFound(const QString& name) {
    return QStringLiteral("Field '%1' not found").arg(name);
}

bool IsNumberVariant(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

bool IsDateColumn(ColumnType type) {
    return type == ColumnType::Date || type == ColumnType::DateTime;
}

// Only these three types take a display format in DisplayText; date columns ignore it.
bool IsNumberColumn(ColumnType type) {
    return type == ColumnType::Int || type == ColumnType::Float || type == ColumnType::Currency;
}

// Numbers in texts use "." whatever the user's locale: they come from the wire.
std::optional<double> ParseNumber(const QString& text) {
    bool ok = false;
    // Trimmed first, so " 12.5 " parses; an empty or blank text gives nullopt.
    const double d = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

std::optional<qint32> ParseInt(const QString& text) {
    bool ok = false;
    // A text with a fraction such as "3.7" fails here, as does one beyond the qint32 range.
    const int i = text.trimmed().toInt(&ok);
    return ok ? std::optional<qint32>(i) : std::nullopt;
}

// Half away from zero, as the totals of the program round.
std::optional<qint32> RoundToInt(double d) {
    // NaN and the infinities have no integer.
    if (!std::isfinite(d))
        return std::nullopt;
    const double r = std::round(d);
    // Checked after rounding: 2147483647.4 rounds to 2147483647 and passes, while 2147483647.5
    // rounds to 2147483648 and is refused.
    if (r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(r);
}

// Only the first character decides for words: "Yes", "true" and "t" are true, "No" and "False" are
// false. Otherwise the text must be a number, so "0" is false, "2.5" is true and "maybe" fails. A
// blank text counts as false rather than failing.
std::optional<bool> ParseBool(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const QChar c = t.front().toUpper();
    if (c == QLatin1Char('T') || c == QLatin1Char('Y'))
        return true;
    if (c == QLatin1Char('F') || c == QLatin1Char('N'))
        return false;
    if (const auto n = ParseNumber(t))
        return *n != 0;
    return std::nullopt;
}

// A QDate is taken at midnight. Any other type, text included, gives nullopt, so a date column
// accepts text only as a plain day number.
std::optional<double> DateToDays(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime)
        return ToOleDate(v.toDateTime());
    if (v.typeId() == QMetaType::QDate)
        return ToOleDate(QDateTime(v.toDate(), QTime(0, 0)));
    return std::nullopt;
}

// `v` converted to what `column` stores; nullopt when it cannot be.
std::optional<QVariant> ConvertFor(const Column& column, const QVariant& v) {
    // A null or invalid value becomes an invalid QVariant, the null cell, so clearing a field
    // never fails.
    if (!v.isValid() || v.isNull())
        return QVariant();
    const bool isText = v.typeId() == QMetaType::QString;
    switch (column.storage()) {
    case Storage::Int32:
        // Text must parse as an exact integer, but number variants are rounded: the text "3.7" is
        // refused while the double 3.7 stores 4.
        if (isText) {
            if (const auto i = ParseInt(v.toString()))
                return QVariant(*i);
        } else if (IsNumberVariant(v)) {
            if (const auto i = RoundToInt(v.toDouble()))
                return QVariant(*i);
        }
        return std::nullopt;
    case Storage::Float64:
        // Date columns try QDate and QDateTime first; numbers and numeric texts then store the day
        // count as given.
        if (IsDateColumn(column.type()))
            if (const auto days = DateToDays(v))
                return QVariant(*days);
        if (IsNumberVariant(v))
            return QVariant(v.toDouble());
        if (isText)
            if (const auto d = ParseNumber(v.toString()))
                return QVariant(*d);
        return std::nullopt;
    case Storage::Byte:
        // Byte storage holds a bool: any nonzero number is true.
        if (IsNumberVariant(v))
            return QVariant(v.toDouble() != 0);
        if (isText)
            if (const auto b = ParseBool(v.toString()))
                return QVariant(*b);
        return std::nullopt;
    case Storage::Bytes:
        // A byte array goes into a blob unchanged. Any other value must convert to a string, which
        // a blob stores as UTF-8 bytes and a text column keeps as a QString.
        if (column.type() == ColumnType::Blob && v.typeId() == QMetaType::QByteArray)
            return v;
        if (!v.canConvert<QString>())
            return std::nullopt;
        if (column.type() == ColumnType::Blob)
            return QVariant(v.toString().toUtf8());
        return QVariant(v.toString());
    }
    // Reached only for a storage value outside the four cases.
    return std::nullopt;
}

// The number a non-text column is compared with in Locate.
std::optional<double> LocateTarget(const Column& column, const QVariant& value) {
    // Tried in the same order as ConvertFor's Float64 branch, so a value is compared in the form
    // it would have been stored in.
    if (IsDateColumn(column.type()))
        if (const auto days = DateToDays(value))
            return days;
    if (IsNumberVariant(value))
        return value.toDouble();
    if (value.typeId() == QMetaType::QString)
        return ParseNumber(value.toString());
    return std::nullopt;
}

// Null cells are found only by an invalid QVariant.
int FindRow(const Column& column, const QVariant& value, bool caseInsensitive) {
    const int rows = column.size();
    // A null target matches the first null cell; a non-null target never matches a null cell.
    if (!value.isValid() || value.isNull()) {
        for (int r = 0; r < rows; ++r)
            if (column.isNull(r))
                return r;
        return -1;
    }
    // Byte columns compare UTF-8 bytes exactly first. Case-insensitive matching applies to text
    // columns only and compares the cells as UTF-8 text; blobs always need an exact match.
    if (column.storage() == Storage::Bytes) {
        const QByteArray utf8 =
            value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
        const std::string_view wanted(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        const bool binary = column.type() == ColumnType::Blob;
        for (int r = 0; r < rows; ++r) {
            if (column.isNull(r))
                continue;
            const std::string_view cell = column.bytesAt(r);
            if (cell == wanted)
                return r;
            if (caseInsensitive && !binary &&
                QAnyStringView::compare(QUtf8StringView(cell.data(), static_cast<qsizetype>(cell.size())),
                                        QUtf8StringView(wanted.data(), static_cast<qsizetype>(wanted.size())),
                                        Qt::CaseInsensitive) == 0)
                return r;
        }
        return -1;
    }
    const auto target = LocateTarget(column, value);
    if (!target)
        return -1;
    // Comparison is exact on doubles, so a stored 0.30000000000000004 is not found by 0.3.
    for (int r = 0; r < rows; ++r)
        if (!column.isNull(r) && column.numberAt(r) == *target)
            return r;
    return -1;
}

// Only names and types are copied into a table with no rows; display formats live in the dataset
// and are not part of it.
Table StructureOf(const Table& table) {
    Table structure;
    for (int i = 0; i < table.columnCount(); ++i)
        structure.addColumn(table.column(i).name(), table.column(i).type());
    return structure;
}

// Removes the last cell of a column, undoing one append, whatever its storage.
void DropLastRow(Column& column) {
    const int last = column.size() - 1;
    switch (column.storage()) {
    case Storage::Int32:
        column.ints().pop_back();
        break;
    case Storage::Float64:
        column.doubles().pop_back();
        break;
    case Storage::Byte:
        column.bytes().pop_back();
        break;
    case Storage::Bytes:
        column.offsets().pop_back();
        // After the pop the last offset is where the dropped cell began, so cutting the pool to it
        // frees exactly that cell's bytes.
        column.pool().resize(column.offsets().back());
        break;
    }
    if (!column.nulls().empty()) {
        // The null bitmap holds 64 rows per word. For last = 64 the bit is bit 0 of word 1, and
        // since that word then covers no rows it is popped. An empty bitmap means no row was ever
        // null, so there is nothing to clear.
        column.nulls()[last >> 6] &= ~(std::uint64_t{1} << (last & 63));
        if ((last & 63) == 0)
            column.nulls().pop_back();
    }
    column.setSize(last);
}

// Copies by the source's storage; AppendRow has already checked that both columns share it.
void AppendCell(Column& to, const Column& from, int row) {
    if (from.isNull(row)) {
        to.appendNull();
        return;
    }
    switch (from.storage()) {
    case Storage::Int32:
        to.appendInt(from.intAt(row));
        break;
    case Storage::Float64:
        to.appendDouble(from.doubleAt(row));
        break;
    case Storage::Byte:
        to.appendBool(from.boolAt(row));
        break;
    case Storage::Bytes:
        to.appendBytes(from.bytesAt(row));
        break;
    }
}

QString NumberText(double d) {
    // Up to 15 significant digits in 'g' form, so 0.1 shows as "0.1" and 1e15 as "1e+15".
    return QString::number(d, 'g', 15);
}

// A day count far outside any calendar (or NaN) shows as the number it is.
QString DateText(double days, const QString& format) {
    constexpr double kMaxDays = 3e6; // about the year 10,000
    // NaN, the infinities and counts beyond 3e6 days in either direction show as numbers: 5e6
    // shows "5000000".
    if (!std::isfinite(days) || std::fabs(days) > kMaxDays)
        return NumberText(days);
    return FromOleDate(days).toString(format);
}

} // namespace

// ---- Field ----

const Column& Field::column() const {
    // A Field keeps only an index, so after SetData with fewer columns it fails here instead of
    // reading past the table.
    if (column_ < 0 || column_ >= ds_->FieldCount())
        Fail(QStringLiteral("Field %1 no longer exists").arg(column_));
    return ds_->Data().column(column_);
}

ClientDataSet& Field::writable() const {
    // writable_ is null for a Field taken through the const overloads, so each of its setters
    // fails here.
    if (!writable_)
        Fail(QStringLiteral("Field '%1' is read-only here: it was taken from a const dataset")
                 .arg(FieldName()));
    return *writable_;
}

QString Field::FieldName() const {
    return column().name();
}

ColumnType Field::DataType() const {
    return column().type();
}

QVariant Field::Value() const {
    const Column& c = column();
    // A buffered edit wins over the stored cell, so a Field reads what Post would write; with no
    // current row it reads as null.
    if (const QVariant* pending = ds_->pendingValue(column_))
        return *pending;
    const int row = ds_->Row();
    return row < 0 ? QVariant() : c.valueAt(row);
}

bool Field::IsNull() const {
    // A null cell, and a missing current row, both read as null.
    return !Value().isValid();
}

// Null gives 0. Float cells are rounded and texts parsed; 3e10 in a Float column or "abc" in a
// text column fails.
qint32 Field::AsInteger() const {
    const QVariant v = Value();
    if (!v.isValid())
        return 0;
    switch (column().storage()) {
    case Storage::Int32:
        return v.toInt();
    case Storage::Byte:
        return v.toBool() ? 1 : 0;
    case Storage::Float64:
        if (const auto i = RoundToInt(v.toDouble()))
            return *i;
        break;
    case Storage::Bytes:
        if (const auto i = ParseInt(v.toString()))
            return *i;
        break;
    }
    Fail(QStringLiteral("'%1' is not a valid integer value for field '%2'").arg(AsString(), FieldName()));
}

double Field::AsFloat() const {
    // Numbers straight from their column: walks over every row read this
    // once or twice per row.
    const Column& c = column();
    // The fast path is skipped while a value is buffered for this column, because the buffered
    // value must win; null cells and no row give 0.
    if ((c.storage() == Storage::Float64 || c.storage() == Storage::Int32) && !ds_->pendingValue(column_)) {
        const int row = ds_->Row();
        return row < 0 || c.isNull(row) ? 0.0 : c.numberAt(row);
    }
    const QVariant v = Value();
    if (!v.isValid())
        return 0;
    // Int and Byte storage convert directly; a bool gives 1 or 0.
    if (column().storage() != Storage::Bytes)
        return v.toDouble();
    if (const auto d = ParseNumber(v.toString()))
        return *d;
    Fail(QStringLiteral("'%1' is not a valid floating point value for field '%2'")
             .arg(v.toString(), FieldName()));
}

// Null gives an empty string. Dates use fixed day-first patterns whatever the locale, and Float
// and Currency use NumberText.
QString Field::AsString() const {
    const QVariant v = Value();
    if (!v.isValid())
        return {};
    switch (column().type()) {
    case ColumnType::Int:
        return QString::number(v.toInt());
    case ColumnType::Float:
    case ColumnType::Currency:
        return NumberText(v.toDouble());
    case ColumnType::Date:
        return DateText(v.toDouble(), QStringLiteral("dd.MM.yyyy"));
    case ColumnType::DateTime:
        return DateText(v.toDouble(), QStringLiteral("dd.MM.yyyy HH:mm"));
    case ColumnType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ColumnType::Text:
    case ColumnType::Memo:
    case ColumnType::Blob:
        return v.toString();
    }
    return {};
}

// Any nonzero number is true; texts follow ParseBool, and an unreadable text fails.
bool Field::AsBoolean() const {
    const QVariant v = Value();
    if (!v.isValid())
        return false;
    if (column().storage() != Storage::Bytes)
        return v.toDouble() != 0;
    if (const auto b = ParseBool(v.toString()))
        return *b;
    Fail(QStringLiteral("'%1' is not a valid boolean value for field '%2'").arg(v.toString(), FieldName()));
}

QString Field::DisplayText() const {
    // Null cells show nothing even when a format is set.
    if (IsNull())
        return {};
    const QString& format = DisplayFormat();
    if (!format.isEmpty() && IsNumberColumn(DataType()))
        return FormatFloat(format, AsFloat(), QLocale());
    return AsString();
}

QString Field::DisplayFormat() const {
    return ds_->displayFormat(column_);
}

void Field::SetDisplayFormat(const QString& format) const {
    // Goes through setDisplayFormat, which sends a reset only when the format changes.
    writable().setDisplayFormat(column_, format);
}

void Field::SetValue(const QVariant& v) const {
    writable().setFieldValue(column_, v);
}

void Field::SetAsFloat(double v) const {
    writable().setFieldNumber(column_, v);
}

void Field::SetAsString(const QString& v) const {
    writable().setFieldText(column_, v);
}

// ---- ClientDataSet: loading and state ----

void ClientDataSet::SetData(Table table) {
    editBuffer_.clear();
    kept_.clear();
    table_ = std::move(table);
    formats_.assign(table_.columnCount(), QString());
    state_ = State::Browse;
    const bool empty = table_.rowCount() == 0;
    row_ = empty ? -1 : 0;
    bof_ = true;
    eof_ = empty;
    notifyReset();
}

void ClientDataSet::SetStructure(const Table& prototype) {
    SetData(StructureOf(prototype));
}

// Any pending edit is posted or cancelled first. Column count, every column's storage and the row
// are then checked before any cell is appended, so a failure leaves the table without a partial
// row. The cursor moves to the new row.
void ClientDataSet::AppendRow(const Table& source, int row) {
    requireActive();
    checkBrowseMode();
    if (source.columnCount() != table_.columnCount())
        Fail(QStringLiteral("Cannot copy a row of %1 columns into a dataset of %2")
                 .arg(source.columnCount())
                 .arg(table_.columnCount()));
    for (int i = 0; i < table_.columnCount(); ++i)
        if (source.column(i).storage() != table_.column(i).storage())
            Fail(QStringLiteral("Cannot copy column %1 ('%2', %3) into field '%4' (%5)")
                     .arg(i)
                     .arg(source.column(i).name(), QLatin1String(ColumnTypeName(source.column(i).type())),
                          table_.column(i).name(), QLatin1String(ColumnTypeName(table_.column(i).type()))));
    if (row < 0 || row >= source.rowCount())
        Fail(QStringLiteral("Row %1 is outside the source's %2 rows").arg(row).arg(source.rowCount()));
    for (int i = 0; i < table_.columnCount(); ++i)
        AppendCell(table_.column(i), source.column(i), row);
    row_ = table_.rowCount() - 1;
    bof_ = eof_ = false;
    notifyReset();
}

// Keeps the rows already held; only the cursor and state are reset.
void ClientDataSet::Open() {
    if (Active())
        return;
    state_ = State::Browse;
    const bool empty = table_.rowCount() == 0;
    row_ = empty ? -1 : 0;
    bof_ = true;
    eof_ = empty;
    notifyReset();
}

void ClientDataSet::Close() {
    if (!Active())
        return;
    // Pending edits and every display format are dropped along with the rows.
    editBuffer_.clear();
    kept_.clear();
    table_ = StructureOf(table_); // releases the rows' memory, unlike clearRows
    formats_.assign(table_.columnCount(), QString());
    state_ = State::Inactive;
    row_ = -1;
    bof_ = eof_ = true;
    notifyReset();
}

// Unlike Close, display formats survive: the column count does not change, so formats_ still lines
// up with the columns.
void ClientDataSet::EmptyDataSet() {
    requireActive();
    editBuffer_.clear();
    kept_.clear();
    state_ = State::Browse;
    table_ = StructureOf(table_);
    row_ = -1;
    bof_ = eof_ = true;
    notifyReset();
}

void ClientDataSet::requireActive() const {
    if (!Active())
        Fail(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void ClientDataSet::requireColumn(int column) const {
    if (column < 0 || column >= FieldCount())
        Fail(QStringLiteral("Field index %1 out of range (%2 fields)").arg(column).arg(FieldCount()));
}

// ---- navigation ----

void ClientDataSet::checkBrowseMode() {
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    if (editBuffer_.empty() && kept_.empty())
        Cancel();
    else
        Post();
}

// Observers hear only about a change of row; flag changes alone send nothing.
void ClientDataSet::moveCursor(int row, bool bof, bool eof) {
    const bool moved = row != row_;
    row_ = row;
    bof_ = bof;
    eof_ = eof;
    if (moved)
        notifyCursor();
}

void ClientDataSet::First() {
    requireActive();
    checkBrowseMode();
    const int rows = table_.rowCount();
    // On an empty table the cursor is -1 with both bof and eof set.
    moveCursor(rows > 0 ? 0 : -1, true, rows == 0);
}

void ClientDataSet::Last() {
    requireActive();
    checkBrowseMode();
    const int rows = table_.rowCount();
    // rows - 1 gives -1 on an empty table.
    moveCursor(rows - 1, rows == 0, true);
}

void ClientDataSet::Next() {
    requireActive();
    checkBrowseMode();
    const int rows = table_.rowCount();
    // At the last row the cursor stays and eof is set; on an empty table bof is set too.
    if (row_ < rows - 1)
        moveCursor(row_ + 1, false, false);
    else
        moveCursor(row_, rows == 0, true);
}

void ClientDataSet::Prior() {
    requireActive();
    checkBrowseMode();
    // At row 0 the cursor stays and bof is set; eof is set only on an empty table.
    if (row_ > 0)
        moveCursor(row_ - 1, false, false);
    else
        moveCursor(row_, true, table_.rowCount() == 0);
}

bool ClientDataSet::MoveTo(int row) {
    requireActive();
    checkBrowseMode();
    // An out-of-range row returns false without moving, though any pending edit has already been
    // posted or cancelled.
    if (row < 0 || row >= table_.rowCount())
        return false;
    moveCursor(row, false, false);
    return true;
}

bool ClientDataSet::Locate(const QString& fieldName, const QVariant& value, bool caseInsensitive) {
    requireActive();
    // The name is checked before checkBrowseMode, so an unknown field fails without posting the
    // pending edit.
    const int column = FindField(fieldName);
    if (column < 0)
        Fail(NotFound(fieldName));
    checkBrowseMode();
    const int row = FindRow(table_.column(column), value, caseInsensitive);
    if (row < 0)
        return false;
    moveCursor(row, false, false);
    return true;
}

// ---- fields ----

Field ClientDataSet::Fields(int index) const {
    requireColumn(index);
    return Field(this, index);
}

Field ClientDataSet::Fields(int index) {
    requireColumn(index);
    return Field(this, index);
}

Field ClientDataSet::FieldByName(const QString& name) const {
    const int column = FindField(name);
    if (column < 0)
        Fail(NotFound(name));
    return Field(this, column);
}

Field ClientDataSet::FieldByName(const QString& name) {
    const int column = FindField(name);
    if (column < 0)
        Fail(NotFound(name));
    return Field(this, column);
}

int ClientDataSet::FindField(const QString& name) const {
    // -1 when no column has the name; FieldByName and Locate turn that into an error.
    return table_.indexOf(name);
}

// The reference points into formats_ and stays valid until a later SetData, Close or SetStructure
// reassigns it.
const QString& ClientDataSet::displayFormat(int column) const {
    requireColumn(column);
    return formats_[column];
}

void ClientDataSet::setDisplayFormat(int column, const QString& format) {
    requireColumn(column);
    // Setting the same format again sends no reset.
    if (formats_[column] == format)
        return;
    formats_[column] = format;
    notifyReset();
}

// Conversion happens here so Post cannot fail, and setting a column again replaces its buffered
// value, so the buffer holds at most one entry per column.
void ClientDataSet::setFieldValue(int column, const QVariant& v) {
    requireColumn(column);
    if (state_ != State::Edit && state_ != State::Insert)
        Fail(QStringLiteral("Dataset not in edit or insert mode"));
    // A value already of the column's kind needs no conversion: walks that
    // write a number or a text into every row stay cheap.
    const Column& target = table_.column(column);
    // Only a double into a Float column and a string into a Text or Memo column skip ConvertFor.
    const bool same = (v.typeId() == QMetaType::Double && target.type() == ColumnType::Float) ||
                      (v.typeId() == QMetaType::QString &&
                       (target.type() == ColumnType::Text || target.type() == ColumnType::Memo));
    const auto converted = same ? std::optional<QVariant>(v) : ConvertFor(target, v);
    if (!converted)
        Fail(QStringLiteral("'%1' is not a valid value for field '%2' (%3)")
                 .arg(v.toString(), table_.column(column).name(),
                      QLatin1String(ColumnTypeName(table_.column(column).type()))));
    for (auto& [col, value] : editBuffer_)
        if (col == column) {
            value = *converted;
            return;
        }
    editBuffer_.emplace_back(column, *converted);
}

void ClientDataSet::requireEditing() const {
    if (state_ != State::Edit && state_ != State::Insert)
        Fail(QStringLiteral("Dataset not in edit or insert mode"));
}

// A direct write supersedes any buffered value for the column, so that value is dropped. The
// original cell is saved only on the first direct write of each edit, so Cancel returns to the
// value before it. The only callers are setFieldNumber, with Float64 columns, and setFieldText,
// with Text and Memo columns, so those are the only kinds saved.
void ClientDataSet::keepForCancel(int column) {
    if (!editBuffer_.empty())
        editBuffer_.erase(std::remove_if(editBuffer_.begin(), editBuffer_.end(),
                                         [column](const auto& e) { return e.first == column; }),
                          editBuffer_.end());
    for (const Kept& k : kept_)
        if (k.column == column)
            return;
    const Column& c = table_.column(column);
    Kept k{column, c.isNull(row_), 0, {}};
    if (c.storage() == Storage::Float64)
        k.number = c.doubleAt(row_);
    else
        k.text = c.bytesAt(row_);
    kept_.push_back(std::move(k));
}

// Writes every saved cell back into the current row, including its null state, and empties kept_.
void ClientDataSet::restoreKept() {
    for (const Kept& k : kept_) {
        Column& c = table_.column(k.column);
        if (k.wasNull)
            c.setNull(row_);
        else if (c.storage() == Storage::Float64)
            c.setDouble(row_, k.number);
        else
            c.setBytes(row_, k.text);
    }
    kept_.clear();
}

// A Float64 column is written directly into the current row without the buffer; other storages
// take the converting path. The old cell is saved before the write.
void ClientDataSet::setFieldNumber(int column, double v) {
    requireColumn(column);
    if (table_.column(column).storage() != Storage::Float64)
        return setFieldValue(column, v);
    requireEditing();
    keepForCancel(column);
    table_.column(column).setDouble(row_, v);
}

void ClientDataSet::setFieldText(int column, const QString& v) {
    requireColumn(column);
    // Text and Memo columns are written directly; other types take the converting path.
    const ColumnType type = table_.column(column).type();
    if (type != ColumnType::Text && type != ColumnType::Memo)
        return setFieldValue(column, v);
    requireEditing();
    keepForCancel(column);
    // Short texts of plain ASCII (marks, codes) need no conversion buffer.
    char ascii[32];
    const qsizetype n = v.size();
    // A text of up to 32 UTF-16 units, all below 0x80, is copied one byte per unit; a longer one
    // or any non-ASCII unit goes through toUtf8.
    if (n <= qsizetype(sizeof ascii)) {
        const QChar* d = v.constData();
        qsizetype i = 0;
        for (; i < n && d[i].unicode() < 0x80; ++i)
            ascii[i] = char(d[i].unicode());
        if (i == n)
            return table_.column(column).setBytes(row_, std::string_view(ascii, size_t(n)));
    }
    const QByteArray utf8 = v.toUtf8();
    table_.column(column).setBytes(row_, std::string_view(utf8.constData(), size_t(utf8.size())));
}

// ---- editing ----

void ClientDataSet::Edit() {
    requireActive();
    // Calling Edit while already editing keeps both buffers as they are.
    if (state_ == State::Edit || state_ == State::Insert)
        return;
    if (row_ < 0)
        Fail(QStringLiteral("Cannot edit an empty dataset"));
    editBuffer_.clear();
    kept_.clear();
    state_ = State::Edit;
}

// Direct writes are already in the table, so only buffered values are written here, followed by
// one row notice.
void ClientDataSet::Post() {
    if (state_ != State::Edit && state_ != State::Insert)
        Fail(QStringLiteral("Dataset not in edit or insert mode"));
    // Values were converted when set, so writing them cannot fail.
    for (const auto& [column, value] : editBuffer_)
        table_.column(column).setValue(row_, value);
    editBuffer_.clear();
    kept_.clear();
    state_ = State::Browse;
    notifyRow(row_);
}

void ClientDataSet::Cancel() {
    const State was = state_;
    if (was != State::Edit && was != State::Insert)
        return;
    editBuffer_.clear();
    // Taken before restoreKept empties kept_.
    const bool written = !kept_.empty();
    restoreKept();
    state_ = State::Browse;
    // An Edit keeps its row; an Insert drops the appended row from every column.
    if (was == State::Edit) {
        // Typed writes reached the row already: views show it as it was again.
        if (written)
            notifyRow(row_);
        return;
    }
    for (int i = 0; i < table_.columnCount(); ++i)
        DropLastRow(table_.column(i));
    // The row before Append is restored, clamped to the table. An Append into an empty table gives
    // -1 here, with bof and eof set.
    row_ = std::min(rowBeforeInsert_, table_.rowCount() - 1);
    bof_ = eof_ = row_ < 0;
    notifyReset();
}

// A row of nulls is added at the end, and the previous cursor row is saved so Cancel can return to
// it.
void ClientDataSet::Append() {
    requireActive();
    checkBrowseMode();
    if (FieldCount() == 0)
        Fail(QStringLiteral("Cannot append to a dataset without fields"));
    rowBeforeInsert_ = row_;
    for (int i = 0; i < table_.columnCount(); ++i)
        table_.column(i).appendNull();
    row_ = table_.rowCount() - 1;
    bof_ = eof_ = false;
    editBuffer_.clear();
    kept_.clear();
    state_ = State::Insert;
    notifyReset();
}

// ---- observers ----

void ClientDataSet::DisableControls() {
    // Calls nest; each one needs a matching EnableControls.
    ++disableCount_;
}

void ClientDataSet::EnableControls() {
    // An EnableControls with no matching DisableControls is ignored. When the count reaches zero,
    // one reset is sent if any notice was held back.
    if (disableCount_ == 0)
        return;
    if (--disableCount_ == 0 && pendingReset_) {
        pendingReset_ = false;
        notifyReset();
    }
}

void ClientDataSet::Attach(DataSetObserver* observer) {
    // Null pointers and observers already attached are ignored, so each is told once.
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void ClientDataSet::Detach(DataSetObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

namespace {
// Calls `notify` on every observer still attached: one may detach another
// while being told.
template <typename F> void Broadcast(const std::vector<DataSetObserver*>& observers, F notify) {
    const std::vector<DataSetObserver*> snapshot = observers;
    for (DataSetObserver* o : snapshot)
        if (std::find(observers.begin(), observers.end(), o) != observers.end())
            notify(o);
}
} // namespace

void ClientDataSet::notifyReset() {
    // While controls are disabled, row and cursor notices are likewise collapsed into this one
    // pending reset.
    if (ControlsDisabled()) {
        pendingReset_ = true;
        return;
    }
    Broadcast(observers_, [](DataSetObserver* o) { o->dataSetReset(); });
}

void ClientDataSet::notifyRow(int row) {
    if (ControlsDisabled()) {
        pendingReset_ = true;
        return;
    }
    Broadcast(observers_, [row](DataSetObserver* o) { o->dataSetRowChanged(row); });
}

void ClientDataSet::notifyCursor() {
    if (ControlsDisabled()) {
        pendingReset_ = true;
        return;
    }
    Broadcast(observers_, [this](DataSetObserver* o) { o->dataSetCursorMoved(row_); });
}

} // namespace nervalo
