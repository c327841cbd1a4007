#pragma once
// Turkish text order and case folding for the grids' sort and filters.
//
// Order: blanks, then punctuation and symbols, then digits, then the letters
// a b c ç d e f g ğ h ı i j k l m n o ö p (q) r s ş t u ü v (w x) y z, then
// any other character by code point. Letters compare without regard to case
// (I goes with ı, İ with i); â, î, û count as a, i, u. Equal keys are left to
// the caller (the grid keeps such rows in dataset order).
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nervalo {

// The primary weight of one code point (never 0).
std::uint16_t TurkishWeight(char32_t c);

// Appends the weights of a UTF-8 text to `out` (one per code point; invalid
// bytes weigh as U+FFFD).
void AppendTurkishKey(std::string_view utf8, std::vector<std::uint16_t>& out);

// <0, 0, >0 as `a` sorts before, with or after `b`.
int TurkishCompare(QStringView a, QStringView b);

// Lower case under Turkish rules (I → ı, İ → i), UTF-8 in and out; what the
// grid's text filters compare.
void AppendTurkishFolded(std::string_view utf8, std::string& out);
// The same into a buffer of at least three times the input's size (a
// malformed byte becomes U+FFFD); answers the bytes written.
std::size_t FoldTurkishInto(std::string_view utf8, char* out);
QString TurkishLower(const QString& text);

// The Turkish lower case of one code point.
char32_t TurkishToLower(char32_t c);
// Writes a code point as UTF-8 (at most 4 bytes); answers the bytes written.
std::size_t PutUtf8(char32_t c, char* out);

// Decodes the code point at `pos` of a UTF-8 text and advances `pos`;
// malformed input gives U+FFFD and advances by one byte.
char32_t NextCodePoint(std::string_view utf8, std::size_t& pos);

} // namespace nervalo
