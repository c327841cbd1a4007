/*
 * Implements the column store. Each Column has one vector per storage kind but fills only the one
 * its type maps to through StorageOf; texts live in a UTF-8 pool sliced by an offsets vector that
 * holds one more entry than there are rows. Appends store the value, or a zero or empty
 * placeholder for a null, and then call pushNullBit, which advances the row count and keeps the
 * lazily created null bitmap in step. Setters overwrite a cell in place and set or clear its null
 * bit through markNull. Table reads its row count from the first column, so columns are added
 * before any row.
 */
#include "Table.h"
#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace nervalo {

namespace {
struct TypeName {
    ColumnType type;
    const char* name;
};
// One lookup table serves both directions, so each wire name and its type stay paired.
constexpr TypeName kTypeNames[] = {
    {ColumnType::Int, "int"},           {ColumnType::Float, "float"}, {ColumnType::Currency, "currency"},
    {ColumnType::Text, "text"},         {ColumnType::Memo, "memo"},   {ColumnType::Date, "date"},
    {ColumnType::DateTime, "datetime"}, {ColumnType::Bool, "bool"},   {ColumnType::Blob, "blob"},
};
} // namespace

const char* ColumnTypeName(ColumnType type) {
    for (const auto& t : kTypeNames)
        if (t.type == type)
            return t.name;
    // Any value not in the table, such as a cast from an out-of-range byte, is named "?".
    return "?";
}

bool ParseColumnType(std::string_view name, ColumnType& type) {
    for (const auto& t : kTypeNames)
        if (name == t.name) {
            type = t.type;
            return true;
        }
    return false;
}

Storage StorageOf(ColumnType type) {
    switch (type) {
    case ColumnType::Int:
        return Storage::Int32;
    case ColumnType::Float:
    case ColumnType::Currency:
    case ColumnType::Date:
    case ColumnType::DateTime:
        return Storage::Float64;
    case ColumnType::Bool:
        return Storage::Byte;
    case ColumnType::Text:
    case ColumnType::Memo:
    case ColumnType::Blob:
        return Storage::Bytes;
    }
    // Reached only for a value outside the enumerators, which is treated as bytes.
    return Storage::Bytes;
}

Column::Column(QString name, ColumnType type) : name_(std::move(name)), type_(type) {}

void Column::reserve(int rows, std::size_t textBytes) {
    switch (storage()) {
    case Storage::Int32:
        ints_.reserve(rows);
        break;
    case Storage::Float64:
        doubles_.reserve(rows);
        break;
    case Storage::Byte:
        bytes_.reserve(rows);
        break;
    case Storage::Bytes:
        offsets_.reserve(rows + 1);
        pool_.reserve(textBytes);
        break;
    }
}

// Called last by every append, after the value is stored, because it reads size_ and then advances
// it. The bitmap is created at the first null, sized to cover that row: a first null at row 130
// assigns (130 >> 6) + 1 = 3 words and sets bit 2 of word 2. After that, one more word is pushed
// each time a row crosses a 64-row boundary, first at row 192.
void Column::pushNullBit(bool null) {
    const int row = size_;
    if (null && nulls_.empty())
        nulls_.assign((row >> 6) + 1, 0);
    if (!nulls_.empty()) {
        if (static_cast<std::size_t>(row >> 6) >= nulls_.size())
            nulls_.push_back(0);
        if (null)
            nulls_[row >> 6] |= std::uint64_t{1} << (row & 63);
    }
    ++size_;
}

void Column::appendInt(std::int32_t v) {
    ints_.push_back(v);
    pushNullBit(false);
}

void Column::appendDouble(double v) {
    doubles_.push_back(v);
    pushNullBit(false);
}

void Column::appendBool(bool v) {
    bytes_.push_back(v ? 1 : 0);
    pushNullBit(false);
}

void Column::appendBytes(std::string_view utf8) {
    pool_.append(utf8);
    offsets_.push_back(static_cast<std::uint32_t>(pool_.size()));
    pushNullBit(false);
}

// A placeholder keeps every vector aligned with row numbers; for texts the repeated offset makes
// an empty cell.
void Column::appendNull() {
    switch (storage()) {
    case Storage::Int32:
        ints_.push_back(0);
        break;
    case Storage::Float64:
        doubles_.push_back(0);
        break;
    case Storage::Byte:
        bytes_.push_back(0);
        break;
    case Storage::Bytes:
        offsets_.push_back(static_cast<std::uint32_t>(pool_.size()));
        break;
    }
    pushNullBit(true);
}

QString Column::textAt(int row) const {
    switch (storage()) {
    // Text cells are read even when null, giving the empty text that nulls hold.
    case Storage::Bytes: {
        const std::string_view b = bytesAt(row);
        return QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size()));
    }
    case Storage::Int32:
        return isNull(row) ? QString() : QString::number(ints_[row]);
    case Storage::Float64:
        // Up to 15 significant digits, in whichever of fixed or exponent form is shorter.
        return isNull(row) ? QString() : QString::number(doubles_[row], 'g', 15);
    case Storage::Byte:
        return isNull(row) ? QString() : (bytes_[row] ? QStringLiteral("True") : QStringLiteral("False"));
    }
    return {};
}

double Column::numberAt(int row) const {
    if (isNull(row))
        return 0;
    switch (storage()) {
    case Storage::Int32:
        return ints_[row];
    case Storage::Float64:
        return doubles_[row];
    case Storage::Byte:
        return bytes_[row];
    case Storage::Bytes:
        return textAt(row).trimmed().toDouble();
    }
    return 0;
}

QVariant Column::valueAt(int row) const {
    if (isNull(row))
        return {};
    switch (storage()) {
    case Storage::Int32:
        return ints_[row];
    case Storage::Float64:
        return doubles_[row];
    case Storage::Byte:
        return bytes_[row] != 0;
    case Storage::Bytes:
        // Blob cells keep their raw bytes; Text and Memo are decoded from UTF-8.
        if (type_ == ColumnType::Blob) {
            const std::string_view b = bytesAt(row);
            return QByteArray(b.data(), static_cast<qsizetype>(b.size()));
        }
        return textAt(row);
    }
    return {};
}

// Clearing a bit when there is no bitmap changes nothing, since every row is already non-null.
// Setting one creates the bitmap for all current rows: 100 rows get (100 + 63) / 64 = 2 words.
void Column::markNull(int row, bool null) {
    if (!null && nulls_.empty())
        return;
    if (nulls_.empty())
        nulls_.assign((size_ + 63) / 64, 0);
    const std::uint64_t bit = std::uint64_t{1} << (row & 63);
    nulls_[row >> 6] = null ? (nulls_[row >> 6] | bit) : (nulls_[row >> 6] & ~bit);
}

void Column::setInt(int row, std::int32_t v) {
    ints_[row] = v;
    markNull(row, false);
}

void Column::setDouble(int row, double v) {
    doubles_[row] = v;
    markNull(row, false);
}

void Column::setBool(int row, bool v) {
    bytes_[row] = v ? 1 : 0;
    markNull(row, false);
}

// Later offsets shift by the signed size change: replacing "ab" with "abcd" in row 3 adds 2 to
// offsets 4 onward.
void Column::setBytes(int row, std::string_view utf8) {
    const std::uint32_t begin = offsets_[row], end = offsets_[row + 1];
    const std::int64_t delta = static_cast<std::int64_t>(utf8.size()) - (end - begin);
    pool_.replace(begin, end - begin, utf8);
    // Rewriting a cell with a text of the same length (a mark column walked
    // row by row) must not cost a pass over the rows after it.
    if (delta != 0)
        for (std::size_t i = row + 1; i < offsets_.size(); ++i)
            offsets_[i] = static_cast<std::uint32_t>(offsets_[i] + delta);
    markNull(row, false);
}

void Column::setNull(int row) {
    switch (storage()) {
    case Storage::Int32:
        ints_[row] = 0;
        break;
    case Storage::Float64:
        doubles_[row] = 0;
        break;
    case Storage::Byte:
        bytes_[row] = 0;
        break;
    case Storage::Bytes:
        // The text is emptied first; setBytes clears the null bit, so markNull(true) has to come
        // after it.
        setBytes(row, {});
        break;
    }
    markNull(row, true);
}

bool Column::setValue(int row, const QVariant& v) {
    // An invalid or null QVariant always succeeds, as a null cell.
    if (!v.isValid() || v.isNull()) {
        setNull(row);
        return true;
    }
    bool ok = true;
    switch (storage()) {
    case Storage::Int32: {
        const int i = v.toInt(&ok);
        if (ok)
            setInt(row, i);
        break;
    }
    case Storage::Float64: {
        const double d = v.toDouble(&ok);
        if (ok)
            setDouble(row, d);
        break;
    }
    case Storage::Byte:
        // A bool variant is taken as is; anything else goes through toInt, with non-zero meaning
        // true.
        if (v.typeId() == QMetaType::Bool)
            setBool(row, v.toBool());
        else {
            const int i = v.toInt(&ok);
            if (ok)
                setBool(row, i != 0);
        }
        break;
    case Storage::Bytes: {
        // Short ASCII texts (marks, codes) need no encoded copy on the heap.
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString();
            char ascii[16];
            // Up to 16 ASCII characters are copied into a stack buffer, one byte per code unit,
            // which is already valid UTF-8.
            if (s.size() <= qsizetype(sizeof ascii) &&
                std::all_of(s.begin(), s.end(), [](QChar ch) { return ch.unicode() < 0x80; })) {
                for (qsizetype i = 0; i < s.size(); ++i)
                    ascii[i] = char(s[i].unicode());
                setBytes(row, std::string_view(ascii, std::size_t(s.size())));
                break;
            }
        }
        // A QByteArray is stored as raw bytes; any other variant is converted to a string and
        // encoded as UTF-8.
        const QByteArray b = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
        setBytes(row, std::string_view(b.constData(), static_cast<std::size_t>(b.size())));
        break;
    }
    }
    return ok;
}

void Column::clear() {
    size_ = 0;
    ints_.clear();
    doubles_.clear();
    bytes_.clear();
    // Offsets go back to a single 0, so the text layout holds for zero rows.
    offsets_.assign(1, 0);
    pool_.clear();
    nulls_.clear();
}

// Counts capacity rather than size, so reserved but unused space is included.
std::size_t Column::memoryBytes() const {
    return ints_.capacity() * sizeof(std::int32_t) + doubles_.capacity() * sizeof(double) +
           bytes_.capacity() + offsets_.capacity() * sizeof(std::uint32_t) + pool_.capacity() +
           nulls_.capacity() * sizeof(std::uint64_t);
}

Column& Table::addColumn(const QString& name, ColumnType type) {
    // Only the first column is checked, the same one rowCount reads.
    if (!columns_.empty() && columns_.front().size() != 0)
        throw std::logic_error("columns are added before rows");
    return columns_.emplace_back(name, type);
}

int Table::indexOf(QStringView name) const {
    // The first column whose name matches regardless of letter case wins.
    for (int i = 0; i < columnCount(); ++i)
        if (columns_[i].name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void Table::reserve(int rows) {
    for (Column& c : columns_)
        c.reserve(rows, c.storage() == Storage::Bytes ? static_cast<std::size_t>(rows) * 12 : 0);
}

void Table::clearRows() {
    for (Column& c : columns_)
        c.clear();
}

std::size_t Table::memoryBytes() const {
    std::size_t total = 0;
    for (const Column& c : columns_)
        total += c.memoryBytes();
    return total;
}

} // namespace nervalo
