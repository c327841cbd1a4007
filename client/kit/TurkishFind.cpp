/*
 * Searches case-insensitively under Turkish rules by folding the haystack character by character
 * while comparing, so only the needle is lowered in advance. The constructor folds the needle and
 * collects every byte that can begin a character lowering to the needle's first code point.
 * nextStart jumps to such bytes, StartOf checks for a match from there, and MarkRows maps each
 * candidate back to its row through the column's offsets.
 */
#include "kit/TurkishFind.h"
#include "kit/TurkishCollation.h"
#include <algorithm>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nervalo {

namespace {

// Marks the first bytes of every encoding of `c` the UTF-8 decoder accepts,
// overlong ones included (they decode to the same code point).
void AddLeadBytes(char32_t c, std::array<bool, 256>& starts) {
    // For 'a' this marks 0x61, 0xC1, 0xE0 and 0xF0; continuation bytes 0x80 to 0xBF are never
    // marked.
    if (c < 0x80)
        starts[c] = true;
    if (c < 0x800)
        starts[0xC0 | (c >> 6)] = true;
    if (c < 0x10000)
        starts[0xE0 | (c >> 12)] = true;
    starts[0xF0 | ((c >> 18) & 0x07)] = true;
}

// Code points at and above this have no case mapping.
constexpr char32_t kCaseless = 0x20000;

// Every code point that changes in lower case, with its lower case.
const std::vector<std::pair<char32_t, char32_t>>& Lowered() {
    static const std::vector<std::pair<char32_t, char32_t>> pairs = [] {
        std::vector<std::pair<char32_t, char32_t>> all;
        for (char32_t c = 0; c < kCaseless; ++c)
            if (const char32_t lower = TurkishToLower(c); lower != c)
                all.emplace_back(c, lower);
        return all;
    }();
    return pairs;
}

} // namespace

TurkishFind::TurkishFind(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    AppendTurkishFolded(std::string_view(utf8.constData(), std::size_t(utf8.size())), needle_);
    if (needle_.empty())
        return;
    std::size_t pos = 0;
    const char32_t first = NextCodePoint(needle_, pos);
    if (first == 0xFFFD) {
        anyStart_ = true;
        return;
    }
    AddLeadBytes(first, starts_);
    // Any character lowering to the first one can also start a match: for a needle starting with
    // 'a' this adds 'A', so 0x41 joins 0x61, 0xC1, 0xE0 and 0xF0. Lowered scans every code point
    // below kCaseless once, on first use.
    for (const auto& [c, lower] : Lowered())
        if (lower == first)
            AddLeadBytes(c, starts_);
    for (int b = 0; b < 256; ++b)
        if (starts_[b]) {
            // More than eight start bytes don't fit the vector list, so the count drops to 0 and
            // nextStart uses only the byte table.
            if (startCount_ == int(startList_.size())) {
                startCount_ = 0;
                break;
            }
            startList_[startCount_++] = static_cast<unsigned char>(b);
        }
}

bool TurkishFind::StartOf(std::string_view s) const {
    std::size_t pos = 0;
    std::size_t i = 0;
    char folded[4];
    while (i < needle_.size()) {
        if (pos == s.size())
            return false;
        const auto b = static_cast<unsigned char>(s[pos]);
        // ASCII other than 'I' lowers to one byte and is compared in place. Any other character is
        // decoded, lowered and re-encoded, and compare fails when the needle has fewer bytes left
        // than that character, so a match never ends mid-character.
        if (b < 0x80 && b != 'I') {
            if (needle_[i] != char(b >= 'A' && b <= 'Z' ? b + 32 : b))
                return false;
            ++pos;
            ++i;
        } else {
            const std::size_t n = PutUtf8(TurkishToLower(NextCodePoint(s, pos)), folded);
            if (needle_.compare(i, n, folded, n) != 0)
                return false;
            i += n;
        }
    }
    return true;
}

bool TurkishFind::In(std::string_view s) const {
    if (needle_.empty())
        return true;
    // Matches begin where a character begins, as the decoder splits the text.
    for (std::size_t pos = 0; pos < s.size(); NextCodePoint(s, pos))
        if (StartOf(s.substr(pos)))
            return true;
    return false;
}

const char* TurkishFind::nextStart(const char* p, const char* end) const {
#if defined(__SSE2__)
    // Each block of 16 bytes is compared against every wanted byte at once, and the lowest set bit
    // of the mask is the first candidate. The tail shorter than 16 bytes, or every byte when there
    // is no list, goes through the table loop below.
    if (startCount_ > 0) {
        __m128i wanted[std::tuple_size_v<decltype(startList_)>];
        for (int i = 0; i < startCount_; ++i)
            wanted[i] = _mm_set1_epi8(static_cast<char>(startList_[std::size_t(i)]));
        for (; end - p >= 16; p += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            __m128i any = _mm_cmpeq_epi8(block, wanted[0]);
            for (int i = 1; i < startCount_; ++i)
                any = _mm_or_si128(any, _mm_cmpeq_epi8(block, wanted[i]));
            if (const int mask = _mm_movemask_epi8(any))
                return p + __builtin_ctz(unsigned(mask));
        }
    }
#endif
    while (p < end && !starts_[static_cast<unsigned char>(*p)])
        ++p;
    return p;
}

void TurkishFind::MarkRows(const Column& column, int first, int last, std::uint8_t* state) const {
    // With an empty needle, or one starting with U+FFFD, no lead-byte filter applies, so each
    // unmarked row is searched on its own.
    if (needle_.empty() || anyStart_) {
        for (int r = first; r < last; ++r)
            if (state[r] == 0 && In(column.bytesAt(r)))
                state[r] = 1;
        return;
    }
    // One pass over the column's bytes from one possible start to the next.
    const std::vector<std::uint32_t>& offsets = column.offsets();
    const char* const pool = column.pool().data();
    // The rows' texts lie back to back in the pool: row r spans offsets[r] to offsets[r+1], so the
    // rows [first, last) form one byte range.
    const char* const end = pool + offsets[std::size_t(last)];
    const char* p = pool + offsets[std::size_t(first)];
    int row = first;
    while ((p = nextStart(p, end)) != end) {
        const auto at = std::uint32_t(p - pool);
        // Finds the row holding the candidate: upper_bound answers the first offset above it,
        // which is one past that row. With offsets 0, 5, 5, 12, a candidate at 7 lands in row 2,
        // and the empty row 1 is passed over.
        if (offsets[std::size_t(row) + 1] <= at) {
            // Near starts are walked to, far ones searched.
            int steps = 0;
            do
                ++row;
            while (offsets[std::size_t(row) + 1] <= at && ++steps < 8);
            if (offsets[std::size_t(row) + 1] <= at)
                row = int(std::upper_bound(offsets.begin() + row + 1, offsets.begin() + last + 1, at) -
                          offsets.begin()) -
                      1;
        }
        // The match is checked only up to the row's end, so it cannot span two cells; a row with a
        // non-zero state, set here or before, is skipped to its end.
        const char* const rowEnd = pool + offsets[std::size_t(row) + 1];
        if (state[row] != 0) {
            p = rowEnd;
        } else if (StartOf(std::string_view(p, std::size_t(rowEnd - p)))) {
            state[row] = 1;
            p = rowEnd;
        } else {
            ++p;
        }
    }
}

void TurkishFind::MarkListed(const Column& column, const int* rows, int count, std::uint8_t* state) const {
    for (int i = 0; i < count; ++i)
        if (state[i] == 0 && In(column.bytesAt(rows[i])))
            state[i] = 1;
}

} // namespace nervalo
