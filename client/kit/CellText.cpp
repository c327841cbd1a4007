/*
 * Turns a column's cell into display text in two ways. CellText builds a QString through
 * FormatFloat and QLocale; CellTextWriter settles once per column on a kind and the locale's
 * pieces as UTF-8, writes common cases straight into a caller's buffer and hands the rest to
 * CellText through spilled. The writer also records in bytes_ every byte its texts can contain, so
 * MayShow can rule a search needle out without formatting a row. MarkRows and MarkListed set a
 * row's state byte to 1 when its text contains the needle, leaving rows already marked alone.
 */
#include "kit/CellText.h"
#include "codec/Wire.h"
#include "kit/ClientDataSet.h"
#include <algorithm>
#include <charconv>
#include <cmath>

namespace nervalo {

namespace {

// The most decimals the quick picture path handles; kPow10 is indexed 0 to 15 by decimals.
constexpr int kMaxQuickDecimals = 15;
constexpr double kPow10[kMaxQuickDecimals + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Scaled values from here on reach past the 15 significant digits the
// format rounds on.
constexpr double kQuickLimit = 1e14;

// |value| × 10^decimals rounded half away from zero the way FormatFloat
// rounds (on the value's 15-digit decimal text), when the binary value
// tells it safely. That text is within 5e-15 (relative) of the value, so
// only scaled values that close to a tie, and too large ones, are refused.
bool QuickRound(double magnitude, int decimals, std::uint64_t& scaled) {
    const double t = magnitude * kPow10[decimals];
    // The negated test also refuses NaN.
    if (!(t < kQuickLimit))
        return false;
    const double fraction = t - std::floor(t);
    // Near ties are refused: a value such as 2.675 with 2 decimals lands at or next to 267.5,
    // inside the tolerance of 267.5 * 4e-14 + 1e-9, and goes to CellText.
    if (std::fabs(fraction - 0.5) <= t * 4e-14 + 1e-9)
        return false;
    // Adding 0.5 then truncating rounds the non-negative magnitude half up; the caller adds the
    // sign.
    scaled = std::uint64_t(t + 0.5);
    return true;
}

// The significant digits of the shortest text that reads back as `value`.
// Up to 15 of them, that text is also the value rounded to 15 digits, with
// no tie to break (where the C library and Qt round differently).
int ShortestDigits(double value, char* buffer) {
    // Scientific form with no precision gives the shortest round-trip digits, e.g. 0.1 becomes
    // "1e-01", one digit; the count skips the sign and the point.
    const char* const end =
        std::to_chars(buffer, buffer + CellTextWriter::kBufferBytes, value, std::chars_format::scientific)
            .ptr;
    const char* const begin = buffer;
    const char* const exponent = std::find(begin, end, 'e');
    return int(std::count_if(begin, exponent, [](char c) { return c >= '0' && c <= '9'; }));
}

std::string Utf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// Whether `text` contains `needle`: for texts of a few bytes plain loops
// beat the calls of string_view::find.
bool Contains(std::string_view text, std::string_view needle) {
    // An empty needle is found in every text, since the first position matches with k still 0.
    if (needle.size() > text.size())
        return false;
    const std::size_t last = text.size() - needle.size();
    for (std::size_t i = 0; i <= last; ++i) {
        std::size_t k = 0;
        while (k < needle.size() && text[i + k] == needle[k])
            ++k;
        if (k == needle.size())
            return true;
    }
    return false;
}

// Short pieces: a loop beats a call to memcpy here.
char* Put(char* out, std::string_view text) {
    for (const char c : text)
        *out++ = c;
    return out;
}

} // namespace

QString PlainNumberText(double value) {
    // Fifteen significant digits: 0.1 + 0.2 shows as "0.3".
    return QString::number(value, 'g', 15);
}

QString DateText(double days, bool withTime) {
    constexpr double kMaxDays = 3e6;
    // Non-finite values and values beyond 3e6 days either way are shown as plain numbers, not
    // dates.
    if (!std::isfinite(days) || std::fabs(days) > kMaxDays)
        return PlainNumberText(days);
    return FromOleDate(days).toString(withTime ? QStringLiteral("dd.MM.yyyy HH:mm")
                                               : QStringLiteral("dd.MM.yyyy"));
}

QString CellText(const Column& column, int row, const QString& format) {
    if (column.isNull(row))
        return {};
    switch (column.type()) {
    case ColumnType::Int:
        return format.isEmpty() ? QString::number(column.intAt(row))
                                : FormatFloat(format, column.intAt(row), QLocale());
    case ColumnType::Float:
    case ColumnType::Currency:
        return format.isEmpty() ? PlainNumberText(column.doubleAt(row))
                                : FormatFloat(format, column.doubleAt(row), QLocale());
    case ColumnType::Date:
    case ColumnType::DateTime:
        return DateText(column.doubleAt(row), column.type() == ColumnType::DateTime);
    case ColumnType::Bool:
        // Fixed English words, whatever the locale.
        return column.boolAt(row) ? QStringLiteral("True") : QStringLiteral("False");
    case ColumnType::Text:
    case ColumnType::Memo:
        return column.textAt(row);
    case ColumnType::Blob:
        return {};
    }
    return {};
}

CellTextWriter::CellTextWriter(const Column& column, const QString& format)
    : column_(column), format_(format) {
    // The locale in force at construction; its pieces stay fixed for this writer.
    const QLocale locale;
    const ColumnType type = column.type();
    const bool number = type == ColumnType::Int || type == ColumnType::Float || type == ColumnType::Currency;
    // Digits can appear in the text of every kind.
    allow("0123456789");
    if (number && !format.isEmpty()) {
        picture_ = ParsePicture(format);
        prefix_ = Utf8(picture_.prefix);
        suffix_ = Utf8(picture_.suffix);
        minus_ = Utf8(locale.negativeSign());
        group_ = Utf8(locale.groupSeparator());
        point_ = Utf8(locale.decimalPoint());
        // Worst-case bytes of a picture text: sign, prefix, at least 15 integer digits each
        // possibly followed by a group separator, point, 15 decimals and suffix. With one-byte
        // minus, group and point, no prefix or suffix and minIntDigits 1, that is 1 + 15 * 2 + 1 +
        // 15 = 47.
        const std::size_t longest = minus_.size() + prefix_.size() +
                                    std::size_t(std::max(15, picture_.minIntDigits)) * (1 + group_.size()) +
                                    point_.size() + kMaxQuickDecimals + suffix_.size();
        // An invalid picture, or one that could overrun the buffer, does not take the Picture
        // path.
        if (picture_.valid && longest <= kBufferBytes)
            kind_ = Kind::Picture;
        allow(prefix_);
        allow(suffix_);
        allow(minus_);
        allow(group_);
        allow(point_);
        // Not-a-number and infinities, and formats without a placeholder,
        // which show the number plainly.
        allow("NAINFnaif-+e");
    } else if (type == ColumnType::Int) {
        kind_ = Kind::PlainInt;
        allow("-");
    } else if (number || type == ColumnType::Date || type == ColumnType::DateTime) {
        kind_ = number ? Kind::PlainNumber : Kind::Other;
        // Covers both plain number texts ("e", "+", "-", ".", "inf", "nan") and the dates'
        // "dd.MM.yyyy HH:mm".
        allow("-+.einaf");
        allow(" :"); // date-times
    } else if (type == ColumnType::Bool) {
        // The letters of "True" and "False".
        allow("TrueFals");
    } else {
        // Text, memo and any other type can hold any byte.
        bytes_.set();
    }
}

void CellTextWriter::allow(std::string_view utf8) {
    for (const char c : utf8)
        bytes_.set(static_cast<unsigned char>(c));
}

bool CellTextWriter::MayShow(std::string_view utf8) const {
    // False means no cell of this column can contain the needle; an empty needle always passes.
    return std::all_of(utf8.begin(), utf8.end(),
                       [this](char c) { return bytes_.test(static_cast<unsigned char>(c)); });
}

std::string_view CellTextWriter::Text(int row, char* buffer, std::string& spill) const {
    if (column_.isNull(row))
        return {};
    switch (kind_) {
    case Kind::PlainInt: {
        // Integer digits with a leading '-', as QString::number writes them.
        const auto end = std::to_chars(buffer, buffer + kBufferBytes, column_.intAt(row)).ptr;
        return std::string_view(buffer, std::size_t(end - buffer));
    }
    case Kind::Picture: {
        // Int cells under a picture are formatted as doubles.
        const double value =
            column_.type() == ColumnType::Int ? double(column_.intAt(row)) : column_.doubleAt(row);
        const std::size_t length = writePicture(value, buffer);
        if (length != std::string_view::npos)
            return std::string_view(buffer, length);
        break;
    }
    case Kind::PlainNumber: {
        const double value = column_.doubleAt(row);
        // -0 compares equal to 0 and shows as "0".
        if (value == 0)
            return "0"; // no sign on -0 either
        // Only values whose shortest text has 15 digits or fewer take this path, where 15-digit
        // rounding has no tie to break; the rest go through CellText.
        if (std::isfinite(value) && ShortestDigits(value, buffer) <= 15) {
            const auto end =
                std::to_chars(buffer, buffer + kBufferBytes, value, std::chars_format::general, 15).ptr;
            return std::string_view(buffer, std::size_t(end - buffer));
        }
        break;
    }
    case Kind::Other:
        break;
    }
    // Kind::Other, and each fast path that gave up, formats through CellText.
    return spilled(row, spill);
}

void CellTextWriter::MarkRows(int first, int last, std::string_view utf8, std::uint8_t* state) const {
    // A half-open row range [first, last); state is indexed by row number, hence state + first.
    mark(
        last - first, [first](int i) { return first + i; }, utf8, state + first);
}

void CellTextWriter::MarkListed(const int* rows, int count, std::string_view utf8,
                                std::uint8_t* state) const {
    // Here state is indexed by position in rows, not by row number.
    mark(
        count, [rows](int i) { return rows[i]; }, utf8, state);
}

template <class RowAt>
void CellTextWriter::mark(int count, RowAt rowAt, std::string_view utf8, std::uint8_t* state) const {
    // Shared by every row: each text view is only valid until the next row is formatted, which is
    // after Contains has used it.
    char buffer[kBufferBytes];
    std::string spill;
    const auto each = [&](auto text) {
        // Rows already at 1 are neither formatted again nor cleared, so marks from earlier columns
        // stay.
        for (int i = 0; i < count; ++i)
            if (state[i] == 0 && Contains(text(rowAt(i)), utf8))
                state[i] = 1;
    };
    // The common kinds get loops of their own.
    if (kind_ == Kind::PlainInt && !column_.hasNulls()) {
        // No nulls, so the null check is skipped.
        each([&](int r) {
            const auto end = std::to_chars(buffer, buffer + kBufferBytes, column_.intAt(r)).ptr;
            return std::string_view(buffer, std::size_t(end - buffer));
        });
    } else if (kind_ == Kind::Picture && column_.type() != ColumnType::Int) {
        each([&](int r) {
            if (column_.isNull(r))
                return std::string_view();
            const std::size_t length = writePicture(column_.doubleAt(r), buffer);
            // A row the quick path refuses falls back to CellText, one row at a time.
            return length != std::string_view::npos ? std::string_view(buffer, length) : spilled(r, spill);
        });
    } else {
        each([&](int r) { return Text(r, buffer, spill); });
    }
}

std::string_view CellTextWriter::spilled(int row, std::string& spill) const {
    // The returned view points into spill and is valid until spill is next written.
    spill = Utf8(CellText(column_, row, format_));
    return spill;
}

std::size_t CellTextWriter::writePicture(double value, char* out) const {
    const int decimals = picture_.maxDecimals;
    std::uint64_t scaled = 0;
    if (!std::isfinite(value) || decimals > kMaxQuickDecimals ||
        !QuickRound(std::fabs(value), decimals, scaled))
        return std::string_view::npos;
    char* p = out;
    // No minus on a value that rounds to zero, so -0.001 at 2 decimals shows without a sign.
    if (value < 0 && scaled != 0)
        p = Put(p, minus_);
    p = Put(p, prefix_);
    // The digits right to left: the decimals, then the integer part
    // zero-padded to its minimum (dividing by a constant 10 only).
    char digits[kBufferBytes];
    char* const end = digits + sizeof digits;
    char* const point = end - decimals;
    char* d = end;
    std::uint64_t rest = scaled;
    // Exactly `decimals` digits are written first: 123450 at 2 decimals gives "50", leaving 1234.
    for (; d != point; rest /= 10)
        *--d = char('0' + rest % 10);
    for (; rest != 0; rest /= 10)
        *--d = char('0' + rest % 10);
    // Zero-padding, so 0.5 with minIntDigits 1 gets its leading "0".
    while (point - d < picture_.minIntDigits)
        *--d = '0';
    const int width = int(point - d);
    if (picture_.grouping && width > 3) {
        // The leading group holds the remainder digits: width 7 gives 1, as in "1.234.567"; width
        // 6 gives 3.
        const int lead = width % 3 == 0 ? 3 : width % 3;
        p = Put(p, std::string_view(d, std::size_t(lead)));
        for (d += lead; d != point; d += 3) {
            p = Put(p, group_);
            p = Put(p, std::string_view(d, 3));
        }
    } else {
        p = Put(p, std::string_view(d, std::size_t(width)));
    }
    int shown = decimals;
    // Trailing zeros are dropped down to minDecimals: with at most 2 and at least 0 decimals,
    // 12.50 shows "12,5" and 12.00 shows "12", with no point.
    while (shown > picture_.minDecimals && point[shown - 1] == '0')
        --shown;
    if (shown > 0) {
        p = Put(p, point_);
        p = Put(p, std::string_view(point, std::size_t(shown)));
    }
    p = Put(p, suffix_);
    return std::size_t(p - out);
}

} // namespace nervalo
