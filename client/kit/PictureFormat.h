#pragma once
// The parsed picture of a number format (see FormatFloat in ClientDataSet.h),
// shared by FormatFloat and the cell text writer of the grid's find filter.
#include <QString>

namespace nervalo {

struct Picture {
    QString prefix; // characters before the first placeholder, copied as they are
    QString suffix; // characters after the last placeholder
    int minIntDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
    bool valid = false; // has a placeholder; when false the number shows plainly
};

Picture ParsePicture(const QString& format);

} // namespace nervalo
