#pragma once
// Finds a text in other texts ignoring case under Turkish rules (see
// TurkishCollation.h): the answers are those of searching the lower-cased
// texts for the lower-cased text, without making lower-cased copies of them,
// so a grid's text columns need no per-load preparation before a filter.
// Holds no state beyond the needle: one finder may serve several threads.
#include "codec/Table.h"
#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace nervalo {

class TurkishFind final {
public:
    explicit TurkishFind(const QString& text);

    // The lower-cased needle, UTF-8.
    const std::string& Needle() const { return needle_; }

    // Whether the lower case of `utf8` starts with / contains the needle.
    bool StartOf(std::string_view utf8) const;
    bool In(std::string_view utf8) const;

    // For the rows [first, last) of a text column whose state is 0, sets the
    // state to 1 when the cell (null cells are empty) contains the needle.
    // Other states are left alone.
    void MarkRows(const Column& column, int first, int last, std::uint8_t* state) const;
    // The same for the `count` rows listed in `rows`: state[i] belongs to
    // rows[i], so the work follows the list, not the column.
    void MarkListed(const Column& column, const int* rows, int count, std::uint8_t* state) const;

private:
    // The next byte at or after `from` that may start a match, or `end`.
    const char* nextStart(const char* from, const char* end) const;

    std::string needle_;
    // Bytes that begin a character whose lower case is the needle's first.
    std::array<bool, 256> starts_{};
    // The same as a short list, for the vector search (0 when more than 8).
    int startCount_ = 0;
    std::array<unsigned char, 8> startList_{};
    // The needle begins with U+FFFD, which any malformed byte shows as:
    // every position is tried, row by row.
    bool anyStart_ = false;
};

} // namespace nervalo
