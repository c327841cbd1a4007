/*
 * Turns a Table into JSON text or into a flat binary layout, and reads that binary layout back,
 * handing the compact form to DecodeTableCompact. JSON is appended to the caller's buffer through
 * small helpers for strings, numbers and single cells. The binary encoder writes a header and then
 * each column's raw arrays with Put and PutArray. The decoder reads them back in exactly that
 * order through Reader, which checks every length and throws WireError when bytes run out. Any
 * change to the encoder's field order must be made in the decoder as well.
 */
#include "TableCodec.h"
#include "CompactTable.h"
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

// Arrays are copied to and from the wire in host byte order, so this assert is what makes the
// output little-endian.
static_assert(std::endian::native == std::endian::little, "the binary table encoding is little-endian");

namespace nervalo {

namespace {

// Copies runs of ordinary bytes with one append each and breaks a run only at a byte that needs
// escaping. Bytes of 0x80 and above pass through unchanged, so UTF-8 text stays intact. For
// example, a"b becomes "a\"b".
void AppendJsonString(QByteArray& out, std::string_view s) {
    out.append('"');
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // Only control bytes, the quote and the backslash end a run.
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        // Flushes the pending run [start, i) before the escape is written.
        out.append(s.data() + start, static_cast<qsizetype>(i - start));
        start = i + 1;
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default: {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out.append(buf);
        }
        }
    }
    // Writes the tail after the last escape; a string with no escapes goes out whole here.
    out.append(s.data() + start, static_cast<qsizetype>(s.size() - start));
    out.append('"');
}

void AppendNumber(QByteArray& out, double v) {
    // JSON has no NaN or infinity, so such values are written as null and cannot be told apart
    // from a null cell.
    if (!std::isfinite(v)) {
        out.append("null");
        return;
    }
    char buf[32];
    // Without a format argument, to_chars writes the shortest text that reads back to the same
    // double.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, static_cast<qsizetype>(r.ptr - buf));
}

void AppendInt(QByteArray& out, std::int32_t v) {
    char buf[16];
    // Room for the longest int32, "-2147483648", which is 11 characters.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, static_cast<qsizetype>(r.ptr - buf));
}

// The null check comes first, so a null row's stored value is never read.
void AppendCell(QByteArray& out, const Column& c, int row) {
    if (c.isNull(row)) {
        out.append("null");
        return;
    }
    switch (c.storage()) {
    case Storage::Int32:
        AppendInt(out, c.intAt(row));
        break;
    case Storage::Float64:
        AppendNumber(out, c.doubleAt(row));
        break;
    case Storage::Byte:
        out.append(c.boolAt(row) ? "true" : "false");
        break;
    case Storage::Bytes:
        // Blob bytes are sent as base64 because they need not be valid text.
        if (c.type() == ColumnType::Blob) {
            const std::string_view b = c.bytesAt(row);
            out.append('"')
                .append(QByteArray::fromRawData(b.data(), static_cast<qsizetype>(b.size())).toBase64())
                .append('"');
        } else {
            AppendJsonString(out, c.bytesAt(row));
        }
        break;
    }
}

// Writes v's in-memory bytes, which are little-endian because of the assert above.
template <class T> void Put(QByteArray& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Writes only the first count elements; the vector must hold at least that many.
template <class T> void PutArray(QByteArray& out, const std::vector<T>& v, std::size_t count) {
    out.append(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(count * sizeof(T)));
}

class Reader {
public:
    explicit Reader(QByteArrayView data) : data_(data) {}
    const char* take(std::size_t n) {
        // Comparing n with the bytes left, instead of adding pos_ + n, means a huge n cannot
        // overflow and wrap past the check.
        if (n > static_cast<std::size_t>(data_.size()) - pos_)
            throw WireError("binary table is truncated");
        const char* p = data_.data() + pos_;
        pos_ += n;
        return p;
    }
    template <class T> T get() {
        T v;
        // memcpy is used because the input gives no alignment for T.
        std::memcpy(&v, take(sizeof v), sizeof v);
        return v;
    }
    template <class T> void getArray(std::vector<T>& v, std::size_t count) {
        // Divides the bytes left by the element size rather than multiplying count, so a huge
        // count from the header is rejected before resize allocates. For example, with 10 bytes
        // left and T = double, at most 1 element passes.
        if (count > (static_cast<std::size_t>(data_.size()) - pos_) / sizeof(T))
            throw WireError("binary table is truncated");
        v.resize(count);
        if (count) // an empty vector's data() may be null, which memcpy must not get
            std::memcpy(v.data(), take(count * sizeof(T)), count * sizeof(T));
    }
    // The decoder uses this to reject trailing bytes.
    bool atEnd() const { return pos_ == static_cast<std::size_t>(data_.size()); }

private:
    QByteArrayView data_;
    std::size_t pos_ = 0;
};

constexpr char kMagic[4] = {'N', 'V', 'T', '1'};

} // namespace

// Appends to whatever out already holds. The reserve guesses 64 bytes plus 8 per cell; longer
// output still grows normally.
void AppendTableJson(QByteArray& out, const Table& table) {
    const int rows = table.rowCount(), cols = table.columnCount();
    out.reserve(out.size() + 64 + static_cast<qsizetype>(rows) * cols * 8);
    out.append("{\"columns\":[");
    for (int c = 0; c < cols; ++c) {
        if (c)
            out.append(',');
        out.append("{\"name\":");
        // Column names are passed as UTF-8 and escaped like any other string.
        AppendJsonString(out, table.column(c).name().toStdString());
        out.append(",\"type\":\"").append(ColumnTypeName(table.column(c).type())).append("\"}");
    }
    out.append("],\"rowCount\":");
    AppendInt(out, rows);
    out.append(",\"rows\":[");
    for (int r = 0; r < rows; ++r) {
        // Every row except the first is preceded by a comma.
        out.append(r ? ",[" : "[");
        for (int c = 0; c < cols; ++c) {
            if (c)
                out.append(',');
            AppendCell(out, table.column(c), r);
        }
        out.append(']');
    }
    out.append("]}");
}

// The layout is: magic, uint32 column count, uint32 row count, then for each column a uint8 type
// and a uint16 name length followed by the UTF-8 name. After that, each column has a uint8 null
// flag, its bitmap if the flag is set, and its values.
QByteArray EncodeTableBinary(const Table& table) {
    const auto rows = static_cast<std::uint32_t>(table.rowCount());
    QByteArray out;
    out.append(kMagic, 4);
    Put(out, static_cast<std::uint32_t>(table.columnCount()));
    Put(out, rows);
    for (int c = 0; c < table.columnCount(); ++c) {
        const QByteArray name = table.column(c).name().toUtf8();
        Put(out, static_cast<std::uint8_t>(table.column(c).type()));
        Put(out, static_cast<std::uint16_t>(name.size()));
        out.append(name);
    }
    for (int c = 0; c < table.columnCount(); ++c) {
        const Column& col = table.column(c);
        Put(out, static_cast<std::uint8_t>(col.hasNulls()));
        if (col.hasNulls())
            PutArray(out, col.nulls(), (rows + 63) / 64);
        switch (col.storage()) {
        case Storage::Int32:
            PutArray(out, col.ints(), rows);
            break;
        case Storage::Float64:
            PutArray(out, col.doubles(), rows);
            break;
        case Storage::Byte:
            PutArray(out, col.bytes(), rows);
            break;
        case Storage::Bytes:
            // Writes rows + 1 offsets, where row r spans pool[offsets[r], offsets[r+1]), then only
            // the pool bytes up to the last offset. For example, "ab" and "" give offsets 0,2,2
            // and pool "ab".
            PutArray(out, col.offsets(), rows + 1);
            out.append(col.pool().data(), static_cast<qsizetype>(col.offsets()[rows]));
            break;
        }
    }
    return out;
}

// The compact form is recognised by its own magic before Reader is built.
Table DecodeTableBinary(QByteArrayView data) {
    if (data.size() >= 4 && std::memcmp(data.data(), kCompactTableMagic, 4) == 0)
        return DecodeTableCompact(data);
    Reader in(data);
    if (std::memcmp(in.take(4), kMagic, 4) != 0)
        throw WireError("not a binary table");
    const auto cols = in.get<std::uint32_t>();
    const auto rows = in.get<std::uint32_t>();
    // Rows stay within int because setSize takes an int. This cap also keeps rows + 1 and rows +
    // 63 from overflowing uint32.
    if (cols > 4096 || rows > 0x7fffffffu)
        throw WireError("binary table header is out of range");
    Table table;
    for (std::uint32_t c = 0; c < cols; ++c) {
        const auto type = in.get<std::uint8_t>();
        const auto len = in.get<std::uint16_t>();
        const char* name = in.take(len);
        // Blob is taken as the highest type value accepted.
        if (type > static_cast<std::uint8_t>(ColumnType::Blob))
            throw WireError("binary table has an unknown column type");
        table.addColumn(QString::fromUtf8(name, len), static_cast<ColumnType>(type));
    }
    for (int c = 0; c < table.columnCount(); ++c) {
        Column& col = table.column(c);
        // A zero flag means no bitmap was written, so none is read.
        if (in.get<std::uint8_t>())
            in.getArray(col.nulls(), (rows + 63) / 64);
        switch (col.storage()) {
        case Storage::Int32:
            in.getArray(col.ints(), rows);
            break;
        case Storage::Float64:
            in.getArray(col.doubles(), rows);
            break;
        case Storage::Byte:
            in.getArray(col.bytes(), rows);
            break;
        case Storage::Bytes: {
            in.getArray(col.offsets(), rows + 1);
            const auto& off = col.offsets();
            // Offsets must start at 0 and never decrease, so every row's span lies inside the
            // pool. For example, offsets 0,3,2 are rejected.
            if (off[0] != 0)
                throw WireError("binary table has bad text offsets");
            for (std::uint32_t r = 0; r < rows; ++r)
                if (off[r + 1] < off[r])
                    throw WireError("binary table has bad text offsets");
            // take checks that the last offset's worth of bytes is still there before the pool is
            // filled.
            col.pool().assign(in.take(off[rows]), off[rows]);
            break;
        }
        }
        col.setSize(static_cast<int>(rows));
    }
    // Leftover bytes after the last column make the whole table invalid.
    if (!in.atEnd())
        throw WireError("binary table has trailing bytes");
    return table;
}

} // namespace nervalo
