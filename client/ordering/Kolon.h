#pragma once
// One column of the ordering grids as their tables list them, in display
// order: the field, its caption (empty: the field name), whether it is shown,
// its weight for the width rule and whether the column chooser offers it.
#include "kit/GridColumn.h"

namespace nervalo {

struct Kolon {
    const char* field;
    const char* caption;
    bool shown;
    int tag;
    bool chooser;
};

inline GridColumn KolonYap(const Kolon& k) {
    GridColumn c;
    c.fieldName = QLatin1String(k.field);
    c.caption = QString::fromUtf8(k.caption);
    c.visible = k.shown;
    c.tag = k.tag;
    c.inChooser = k.chooser;
    return c;
}

} // namespace nervalo
