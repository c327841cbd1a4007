#pragma once
// The colours and fonts of a DataGrid. The defaults are those most of the
// program's lists use; each grid may set its own.
#include <QColor>
#include <QFont>

namespace nervalo {

struct GridColors {
    QColor background{0xEF, 0xEF, 0xEF}; // below the last row
    QColor evenRow{0xEF, 0xEF, 0xEF};    // grid rows 0, 2, 4, …
    QColor oddRow{0xFF, 0xFF, 0xFF};
    QColor text{0x00, 0x00, 0x00};
    QColor header{0x00, 0x24, 0x69};
    QColor headerText{0xFF, 0xFF, 0xFF};
    QColor selection{0xD2, 0xF0, 0xF9};
    QColor selectionText{0x00, 0x00, 0x00};
    QColor indicator{0x42, 0x42, 0x42};
    QColor gridLine{0xFF, 0xFF, 0xFF};
    QColor footer{0xE4, 0xE4, 0xE4};
    QColor groupRow{0xD6, 0xE2, 0xEE};     // a group's header row
    QColor filterActive{0xFF, 0xC1, 0x07}; // a header filter button with a filter set
};

} // namespace nervalo
