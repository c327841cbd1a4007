/*
 * Encodes a Table into the compact "NVT2" byte layout and decodes it back. EncodeTableCompact
 * writes the header with every column's type and name, then for each column its optional null
 * bitmap and a packing chosen by one of the Put helpers, all appended to a Writer's growing
 * string. DecodeTableCompact walks the same order through a bounds-checked Reader. The Get helpers
 * fill each Column's raw vectors directly, so the column's size is set only after its values are
 * in. Each packing is announced by a mode byte that the decoder checks, and malformed input is
 * reported as WireError.
 */
#include "CompactTable.h"
#include "TableCodec.h"
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace nervalo {

namespace {

// Four decimal places at most; kPowers[k] is 10^k for each scale k the packing can name.
constexpr int kMaxScale = 4;
constexpr double kPowers[kMaxScale + 1] = {1, 10, 100, 1000, 10000};
// Scale byte marking doubles stored as raw 8-byte values rather than as scaled integers.
constexpr std::uint8_t kRawDoubles = 255;
// 2^53: below this magnitude every whole number is exactly a double, so llround stays in range and
// its result converts back without loss.
constexpr std::int64_t kExactLimit = std::int64_t{1} << 53;

// Maps signed to unsigned so small magnitudes of either sign get short varints: 0→0, -1→1, 1→2,
// -2→3; the arithmetic shift by 63 gives all ones for negatives.
std::uint64_t ZigZag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}

// Inverse of ZigZag: the low bit restores the sign, e.g. 3 gives (3 >> 1) ^ -1 = 1 ^ -1 = -2.
std::int64_t UnZigZag(std::uint64_t v) {
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// Length of v as a LEB128 varint at seven bits per byte: 127 takes 1 byte, 300 takes 2.
int VarintBytes(std::uint64_t v) {
    int n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}

class Writer {
public:
    // Least significant seven bits first, each byte but the last with its top bit set.
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            out_.push_back(static_cast<char>(v | 0x80));
            v >>= 7;
        }
        out_.push_back(static_cast<char>(v));
    }
    void byte(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void bytes(const void* p, std::size_t n) { out_.append(static_cast<const char*>(p), n); }
    void text(std::string_view s) {
        varint(s.size());
        bytes(s.data(), s.size());
    }
    std::string& out() { return out_; }

private:
    std::string out_;
};

// Sizes both packings before writing and keeps differences only when strictly smaller. Values
// 1000, 1001, 1002 cost 2+2+2 bytes plain but 2+1+1 as differences, so mode 1 is written.
// Differences are taken in 64 bits, so no pair of int32 values overflows. Null cells hold 0 and
// take part like any value.
void PutInts(Writer& w, const std::vector<std::int32_t>& values, std::size_t rows) {
    std::size_t plain = 0, delta = 0;
    std::int64_t previous = 0;
    for (std::size_t r = 0; r < rows; ++r) {
        plain += std::size_t(VarintBytes(ZigZag(values[r])));
        delta += std::size_t(VarintBytes(ZigZag(values[r] - previous)));
        previous = values[r];
    }
    const bool differences = delta < plain;
    w.byte(differences ? 1 : 0);
    previous = 0;
    for (std::size_t r = 0; r < rows; ++r) {
        w.varint(ZigZag(differences ? values[r] - previous : values[r]));
        previous = values[r];
    }
}

// The smallest k for which every value is a whole number of 10^-k that reads
// back bit for bit, else kRawDoubles.
std::uint8_t DoubleScale(const Column& col, std::size_t rows) {
    const std::vector<double>& values = col.doubles();
    for (int k = 0; k <= kMaxScale; ++k) {
        bool exact = true;
        for (std::size_t r = 0; r < rows && exact; ++r) {
            if (col.isNull(int(r)))
                continue;
            const double scaled = values[r] * kPowers[k];
            // The negated comparison also rejects NaN and infinities, which fail at every k and
            // end as raw doubles.
            if (!(std::fabs(scaled) < double(kExactLimit))) {
                exact = false;
                break;
            }
            // Checked with the same division the reader performs and compared by bits, so -0.0,
            // which reads back as +0.0, also forces raw storage. 12.5 fails at k=0 (rounds to 13)
            // and passes at k=1 (125 / 10).
            const double back = double(std::llround(scaled)) / kPowers[k];
            exact = std::memcmp(&back, &values[r], sizeof back) == 0;
        }
        if (exact)
            return std::uint8_t(k);
    }
    return kRawDoubles;
}

void PutDoubles(Writer& w, const Column& col, std::size_t rows) {
    const std::uint8_t scale = DoubleScale(col, rows);
    w.byte(scale);
    // Raw mode copies every row, nulls included, as the doubles lie in memory.
    if (scale == kRawDoubles) {
        w.bytes(col.doubles().data(), rows * sizeof(double));
        return;
    }
    // Null cells are written as 0, since DoubleScale skipped them when choosing the scale.
    for (std::size_t r = 0; r < rows; ++r)
        w.varint(col.isNull(int(r)) ? 0 : ZigZag(std::llround(col.doubles()[r] * kPowers[scale])));
}

void PutBools(Writer& w, const std::vector<std::uint8_t>& values, std::size_t rows) {
    // Mode byte 0 is the only bool packing; bits go least significant first, so with 10 rows row 9
    // is bit 1 of the second byte.
    w.byte(0);
    std::string bits((rows + 7) / 8, '\0');
    for (std::size_t r = 0; r < rows; ++r)
        if (values[r])
            bits[r >> 3] = char(bits[r >> 3] | (1 << (r & 7)));
    w.bytes(bits.data(), bits.size());
}

void PutTexts(Writer& w, const Column& col, std::size_t rows) {
    // Worth a dictionary when at most half the rows bring a new text. Each
    // cell is looked up once; most columns repeat a few texts, so a row
    // equal to the one before skips even that.
    std::unordered_map<std::string_view, std::uint32_t> index;
    std::vector<std::string_view> entries;
    std::vector<std::uint32_t> rowEntry(rows);
    // With 10 rows the limit is 5: a sixth distinct text stops the scan and the column falls back
    // to plain lengths and bytes. Null cells are empty texts and count as an entry like any other.
    const std::size_t limit = rows / 2;
    std::size_t r = 0;
    for (; r < rows && entries.size() <= limit; ++r) {
        const std::string_view text = col.bytesAt(int(r));
        if (r > 0 && text == col.bytesAt(int(r) - 1)) {
            rowEntry[r] = rowEntry[r - 1];
            continue;
        }
        // Indices follow first appearance, so the dictionary is written in the order its entries
        // were found.
        const auto [it, added] = index.try_emplace(text, std::uint32_t(entries.size()));
        if (added)
            entries.push_back(text);
        rowEntry[r] = it->second;
    }
    // rowEntry is complete only when the scan reached the last row, which is always so when the
    // dictionary stayed within the limit; zero rows take plain mode.
    if (rows == 0 || entries.size() > limit) {
        w.byte(0);
        for (r = 0; r < rows; ++r)
            w.text(col.bytesAt(int(r)));
        return;
    }
    w.byte(1);
    w.varint(entries.size());
    for (const std::string_view entry : entries)
        w.text(entry);
    for (r = 0; r < rows; ++r)
        w.varint(rowEntry[r]);
}

class Reader {
public:
    explicit Reader(QByteArrayView data) : p_(data.data()), end_(data.data() + data.size()) {}
    std::uint64_t varint() {
        std::uint64_t v = 0;
        // At most ten bytes are read (shifts 0 to 63); a continuation bit still set after that is
        // a bad number.
        for (int shift = 0; shift < 64; shift += 7) {
            if (p_ == end_)
                throw WireError("compact table is truncated");
            const auto b = static_cast<std::uint8_t>(*p_++);
            v |= std::uint64_t(b & 0x7f) << shift;
            if (!(b & 0x80))
                return v;
        }
        throw WireError("compact table has a bad number");
    }
    // A count or length that cannot be more than the bytes left.
    std::size_t size() {
        const std::uint64_t v = varint();
        // Rejecting the value before any take or allocation keeps a forged count from sizing a
        // vector larger than the bytes that remain.
        if (v > std::uint64_t(end_ - p_))
            throw WireError("compact table is truncated");
        return std::size_t(v);
    }
    std::uint8_t byte() { return static_cast<std::uint8_t>(*take(1)); }
    const char* take(std::size_t n) {
        if (n > std::size_t(end_ - p_))
            throw WireError("compact table is truncated");
        const char* at = p_;
        p_ += n;
        return at;
    }
    bool atEnd() const { return p_ == end_; }

private:
    const char* p_;
    const char* end_;
};

void GetInts(Reader& in, std::vector<std::int32_t>& values, std::size_t rows) {
    const std::uint8_t mode = in.byte();
    if (mode > 1)
        throw WireError("compact table has an unknown int packing");
    values.resize(rows);
    std::int64_t previous = 0;
    for (std::size_t r = 0; r < rows; ++r) {
        // In mode 1 each varint is the difference to the value decoded before it; the range check
        // catches differences that walk outside int32.
        const std::int64_t v = UnZigZag(in.varint()) + (mode == 1 ? previous : 0);
        if (v < INT32_MIN || v > INT32_MAX)
            throw WireError("compact table has an int out of range");
        values[r] = std::int32_t(v);
        previous = v;
    }
}

void GetDoubles(Reader& in, std::vector<double>& values, std::size_t rows) {
    const std::uint8_t scale = in.byte();
    values.resize(rows);
    // With no rows nothing is copied.
    if (scale == kRawDoubles) {
        if (rows)
            std::memcpy(values.data(), in.take(rows * sizeof(double)), rows * sizeof(double));
        return;
    }
    // Scales 5 to 254 are never produced by the encoder and are refused.
    if (scale > kMaxScale)
        throw WireError("compact table has an unknown number packing");
    for (std::size_t r = 0; r < rows; ++r)
        values[r] = double(UnZigZag(in.varint())) / kPowers[scale];
}

void GetBools(Reader& in, std::vector<std::uint8_t>& values, std::size_t rows) {
    if (in.byte() != 0)
        throw WireError("compact table has an unknown bool packing");
    // Whole bytes, (rows + 7) / 8, are taken before values is resized, so a short input fails
    // before the vector grows.
    const char* bits = in.take((rows + 7) / 8);
    values.resize(rows);
    for (std::size_t r = 0; r < rows; ++r)
        values[r] = (static_cast<std::uint8_t>(bits[r >> 3]) >> (r & 7)) & 1;
}

void GetTexts(Reader& in, Column& col, std::size_t rows) {
    const std::uint8_t mode = in.byte();
    std::vector<std::uint32_t>& offsets = col.offsets();
    std::string& pool = col.pool();
    // Rebuilt from scratch: offsets start at a single 0 and gain one entry per row.
    offsets.assign(1, 0);
    offsets.reserve(rows + 1);
    pool.clear();
    const auto append = [&](std::string_view s) {
        // Offsets are 32-bit, so the pool may not grow past UINT32_MAX bytes.
        if (pool.size() + s.size() > UINT32_MAX)
            throw WireError("compact table has too much text");
        pool.append(s);
        offsets.push_back(std::uint32_t(pool.size()));
    };
    if (mode == 0) {
        for (std::size_t r = 0; r < rows; ++r) {
            const std::size_t length = in.size();
            append(std::string_view(in.take(length), length));
        }
        return;
    }
    if (mode != 1)
        throw WireError("compact table has an unknown text packing");
    // Entries are views into the input; each row copies its entry into the pool, so a repeated
    // text is stored once on the wire but once per row in the column.
    std::vector<std::string_view> entries(in.size());
    for (std::string_view& entry : entries) {
        const std::size_t length = in.size();
        entry = std::string_view(in.take(length), length);
    }
    for (std::size_t r = 0; r < rows; ++r) {
        const std::uint64_t i = in.varint();
        if (i >= entries.size())
            throw WireError("compact table has a bad text index");
        append(entries[i]);
    }
}

} // namespace

QByteArray EncodeTableCompact(const Table& table) {
    const auto rows = std::size_t(table.rowCount());
    Writer w;
    // Starting capacity only, about two bytes per cell; the string grows past it as needed.
    w.out().reserve(64 + rows * std::size_t(table.columnCount()) * 2);
    w.bytes(kCompactTableMagic, 4);
    w.varint(std::size_t(table.columnCount()));
    w.varint(rows);
    // All column headers precede any column data, so the decoder creates every column before
    // reading values.
    for (int c = 0; c < table.columnCount(); ++c) {
        // The type is written as the enum's underlying byte; the decoder rejects any value past
        // Blob.
        w.byte(static_cast<std::uint8_t>(table.column(c).type()));
        w.text(table.column(c).name().toStdString());
    }
    for (int c = 0; c < table.columnCount(); ++c) {
        const Column& col = table.column(c);
        w.byte(col.hasNulls() ? 1 : 0);
        if (col.hasNulls())
            w.bytes(col.nulls().data(), (rows + 63) / 64 * sizeof(std::uint64_t));
        switch (col.storage()) {
        case Storage::Int32:
            PutInts(w, col.ints(), rows);
            break;
        case Storage::Float64:
            PutDoubles(w, col, rows);
            break;
        case Storage::Byte:
            PutBools(w, col.bytes(), rows);
            break;
        case Storage::Bytes:
            PutTexts(w, col, rows);
            break;
        }
    }
    return QByteArray(w.out().data(), qsizetype(w.out().size()));
}

Table DecodeTableCompact(QByteArrayView data) {
    Reader in(data);
    if (std::memcmp(in.take(4), kCompactTableMagic, 4) != 0)
        throw WireError("not a compact table");
    const std::uint64_t cols = in.varint();
    const std::uint64_t rows = in.varint();
    // Every packing spends at least one bit per row, so a row count above eight times the input
    // size cannot be genuine; refusing it here keeps a forged header from forcing huge
    // allocations. The row limit also keeps rows within int for setSize.
    if (cols > 4096 || rows > 0x7fffffffu || (cols > 0 && rows / 8 > std::uint64_t(data.size())))
        throw WireError("compact table header is out of range");
    Table table;
    for (std::uint64_t c = 0; c < cols; ++c) {
        const std::uint8_t type = in.byte();
        const std::size_t length = in.size();
        const char* name = in.take(length);
        // ColumnType values run from Int to Blob without gaps, so any byte above Blob is unknown.
        if (type > static_cast<std::uint8_t>(ColumnType::Blob))
            throw WireError("compact table has an unknown column type");
        table.addColumn(QString::fromUtf8(name, qsizetype(length)), static_cast<ColumnType>(type));
    }
    for (int c = 0; c < table.columnCount(); ++c) {
        Column& col = table.column(c);
        // Without the flag the new column's bitmap stays empty, meaning no nulls.
        if (in.byte()) {
            const std::size_t words = (rows + 63) / 64;
            col.nulls().resize(words);
            if (words)
                std::memcpy(col.nulls().data(), in.take(words * sizeof(std::uint64_t)),
                            words * sizeof(std::uint64_t));
        }
        switch (col.storage()) {
        case Storage::Int32:
            GetInts(in, col.ints(), rows);
            break;
        case Storage::Float64:
            GetDoubles(in, col.doubles(), rows);
            break;
        case Storage::Byte:
            GetBools(in, col.bytes(), rows);
            break;
        case Storage::Bytes:
            GetTexts(in, col, rows);
            break;
        }
        // The Get helpers fill the vectors directly rather than through the append methods, so the
        // row count is set afterwards.
        col.setSize(int(rows));
    }
    // Any bytes left after the last column mean the layout did not match.
    if (!in.atEnd())
        throw WireError("compact table has trailing bytes");
    return table;
}

} // namespace nervalo
