#pragma once
// The "caption  value" rows of the ordering windows' info boxes.
#include <QGridLayout>
#include <QLabel>
#include <initializer_list>
#include <utility>

namespace nervalo {

// Adds one row per pair to `grid` from row 0: the caption (UTF-8) in column
// 0, its value label in column 1. The captions are children of `parent`.
inline void EtiketSatirlari(QGridLayout& grid, QWidget* parent,
                            std::initializer_list<std::pair<const char*, QLabel*>> rows) {
    int r = 0;
    for (const auto& [caption, label] : rows) {
        grid.addWidget(new QLabel(QString::fromUtf8(caption), parent), r, 0);
        grid.addWidget(label, r++, 1);
    }
}

} // namespace nervalo
