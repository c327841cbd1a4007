/*
 * Gives each code point a 16-bit primary weight for Turkish order and folds UTF-8 text to Turkish
 * lower case. ComputeWeight ranks a character by its class and alphabet position. AsciiWeights
 * caches those weights for the 128 ASCII code points, so the key and compare loops look them up
 * instead of recomputing them. NextCodePoint and PutUtf8 do the UTF-8 decoding and encoding that
 * keys, folding and search all share.
 */
#include "kit/TurkishCollation.h"
#include <QChar>
#include <array>

namespace nervalo {

namespace {

// Weight bands, each above the last: blank 1, ASCII symbols 0x10 plus their code (0x10 to 0x8F),
// digits 0x100 to 0x109, letters 0x200 plus their alphabet position (up to 0x21F), then everything
// else from 0x400.
constexpr std::uint16_t kBlank = 1;
constexpr std::uint16_t kSymbolBase = 0x10;
constexpr std::uint16_t kDigitBase = 0x100;
constexpr std::uint16_t kLetterBase = 0x200;
constexpr std::uint16_t kOtherBase = 0x400;

// The alphabet in order, lower case; q, w and x where Turkish dictionaries put them.
constexpr char32_t kAlphabet[] = {U'a', U'b', U'c', U'ç', U'd', U'e', U'f', U'g', U'ğ', U'h', U'ı',
                                  U'i', U'j', U'k', U'l', U'm', U'n', U'o', U'ö', U'p', U'q', U'r',
                                  U's', U'ş', U't', U'u', U'ü', U'v', U'w', U'x', U'y', U'z'};

// Answers the index in kAlphabet, or -1; the circumflexed vowels are mapped to their plain letters
// first, so â and a both answer 0.
int AlphabetPosition(char32_t lower) {
    switch (lower) {
    case U'â':
        lower = U'a';
        break;
    case U'î':
        lower = U'i';
        break;
    case U'û':
        lower = U'u';
        break;
    default:
        break;
    }
    for (int i = 0; i < int(std::size(kAlphabet)); ++i)
        if (kAlphabet[i] == lower)
            return i;
    return -1;
}

// Folds case before the alphabet lookup so both cases share a weight: 'Ç' lowers to 'ç' at
// position 3 and weighs 0x203, and 'I' lowers to 'ı' at 10 and weighs 0x20A. ASCII that is neither
// blank, digit nor letter, controls included, weighs 0x10 plus its code, so '!' weighs 0x31.
std::uint16_t ComputeWeight(char32_t c) {
    if (c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0xA0)
        return kBlank;
    if (c >= U'0' && c <= U'9')
        return std::uint16_t(kDigitBase + (c - U'0'));
    const char32_t lower = TurkishToLower(c);
    if (const int pos = AlphabetPosition(lower); pos >= 0)
        return std::uint16_t(kLetterBase + pos);
    if (c < 0x80)
        return std::uint16_t(kSymbolBase + c);
    // Other characters are ordered by their lower case from 0x400, so 'é' (0xE9) weighs 0x4E9;
    // from 0xFBFF on, every code point shares the cap 0xFFFF.
    return lower < char32_t(0xFFFF - kOtherBase) ? std::uint16_t(kOtherBase + lower) : std::uint16_t(0xFFFF);
}

const std::array<std::uint16_t, 128>& AsciiWeights() {
    static const std::array<std::uint16_t, 128> table = [] {
        std::array<std::uint16_t, 128> t{};
        for (char32_t c = 0; c < 128; ++c)
            t[c] = ComputeWeight(c);
        return t;
    }();
    return table;
}

} // namespace

char32_t TurkishToLower(char32_t c) {
    if (c == U'I')
        return U'ı';
    if (c == U'İ')
        return U'i';
    if (c < 0x80)
        return (c >= U'A' && c <= U'Z') ? c + 32 : c;
    return QChar::toLower(c);
}

std::size_t PutUtf8(char32_t c, char* out) {
    if (c < 0x80) {
        out[0] = char(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = char(0xC0 | (c >> 6));
        out[1] = char(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = char(0xE0 | (c >> 12));
        out[1] = char(0x80 | ((c >> 6) & 0x3F));
        out[2] = char(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (c >> 18));
    out[1] = char(0x80 | ((c >> 12) & 0x3F));
    out[2] = char(0x80 | ((c >> 6) & 0x3F));
    out[3] = char(0x80 | (c & 0x3F));
    return 4;
}

char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    // Lead byte classes: 110xxxxx takes one continuation byte, 1110xxxx two and 11110xxx three; a
    // stray continuation byte, or 0xF8 and above, is malformed.
    int extra = 0;
    char32_t c = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // The whole sequence must lie inside the text: with 'ç' (C3 A7) at pos 0, a text of size 2
    // passes and a text of size 1 gives U+FFFD.
    if (pos + extra >= s.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    pos += extra + 1;
    return c;
}

std::uint16_t TurkishWeight(char32_t c) {
    return c < 128 ? AsciiWeights()[c] : ComputeWeight(c);
}

void AppendTurkishKey(std::string_view utf8, std::vector<std::uint16_t>& out) {
    const auto& ascii = AsciiWeights();
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[pos]);
        if (b < 0x80) {
            out.push_back(ascii[b]);
            ++pos;
        } else {
            out.push_back(ComputeWeight(NextCodePoint(utf8, pos)));
        }
    }
}

// Works on UTF-16 code units, so a surrogate pair weighs as two other characters; when one text is
// a prefix of the other, the shorter sorts first, so 'ab' comes before 'abc'.
int TurkishCompare(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const std::uint16_t wa = TurkishWeight(a[i].unicode());
        const std::uint16_t wb = TurkishWeight(b[i].unicode());
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::size_t FoldTurkishInto(std::string_view utf8, char* out) {
    char* const start = out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[pos]);
        if (b < 0x80 && b != 'I') {
            *out++ = char(b >= 'A' && b <= 'Z' ? b + 32 : b);
            ++pos;
        } else {
            // A lower case letter never takes more than twice the bytes; a
            // malformed byte takes three (U+FFFD).
            out += PutUtf8(TurkishToLower(NextCodePoint(utf8, pos)), out);
        }
    }
    return std::size_t(out - start);
}

void AppendTurkishFolded(std::string_view utf8, std::string& out) {
    const std::size_t at = out.size();
    out.resize(at + 3 * utf8.size());
    out.resize(at + FoldTurkishInto(utf8, out.data() + at));
}

QString TurkishLower(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    std::string out;
    out.reserve(std::size_t(utf8.size()));
    AppendTurkishFolded(std::string_view(utf8.constData(), std::size_t(utf8.size())), out);
    return QString::fromUtf8(out.data(), qsizetype(out.size()));
}

} // namespace nervalo
