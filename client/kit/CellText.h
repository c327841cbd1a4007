#pragma once
// The display text of a dataset cell as a grid label shows it, and a writer
// of the same texts for the number and date columns that goes through a
// whole column without a QString per cell (the grid's find filter does).
#include "codec/Table.h"
#include "kit/PictureFormat.h"
#include <QString>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace nervalo {

// Numbers through `format` (FormatFloat in the default QLocale) or, without
// a format, plainly (PlainNumberText); dates "dd.MM.yyyy" and date-times
// "dd.MM.yyyy HH:mm" (DateText); booleans "True"/"False"; texts as they are;
// null and blob cells as empty text.
QString CellText(const Column& column, int row, const QString& format);
// At most 15 significant digits, "." as decimal point, "1e+15" beyond.
QString PlainNumberText(double value);
// A day count far outside any calendar shows as the number it is.
QString DateText(double days, bool withTime);

// CellText of the cells of one column as UTF-8. Number columns are written
// directly (integers, picture formats, plain numbers); cells that need more
// care (values too close to a rounding tie, very large or very precise ones,
// dates) go through CellText. Reads the column only, so one writer may serve
// several threads; the column and the writer must outlive the use.
class CellTextWriter final {
public:
    static constexpr std::size_t kBufferBytes = 96;

    // Separators and signs come from the default QLocale at construction.
    CellTextWriter(const Column& column, const QString& format);

    // The text of a cell: in `buffer` (kBufferBytes), or in `spill` when it
    // goes through CellText.
    std::string_view Text(int row, char* buffer, std::string& spill) const;

    // For the rows [first, last) whose state is 0, sets the state to 1 when
    // the cell's text contains `utf8`. Other states are left alone.
    void MarkRows(int first, int last, std::string_view utf8, std::uint8_t* state) const;
    // The same for the `count` rows listed in `rows`; state[i] belongs to
    // rows[i].
    void MarkListed(const int* rows, int count, std::string_view utf8, std::uint8_t* state) const;

    // False when `utf8` holds a byte no cell text of the column can hold,
    // so the column cannot show it.
    bool MayShow(std::string_view utf8) const;

private:
    enum class Kind { PlainInt, Picture, PlainNumber, Other };

    std::string_view spilled(int row, std::string& spill) const;
    // Marks state[i] for the cell of row rowAt(i), i in [0, count).
    template <class RowAt>
    void mark(int count, RowAt rowAt, std::string_view utf8, std::uint8_t* state) const;
    // The length written, npos when the value needs CellText.
    std::size_t writePicture(double value, char* out) const;
    void allow(std::string_view utf8);

    const Column& column_;
    QString format_;
    Kind kind_ = Kind::Other;
    Picture picture_;
    std::string prefix_, suffix_, minus_, group_, point_; // UTF-8
    std::bitset<256> bytes_;
};

} // namespace nervalo
