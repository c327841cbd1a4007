#pragma once
// Tab captions with a counter: a tab whose caption is "N=Title" shows Title
// with a red "(N)" at its top right when N > 0. The tabs that load rows write
// their row count this way.
#include <QRect>
#include <QString>
#include <QTabBar>

namespace nervalo {

struct TSonuc {
    qint32 sayi = 0;
    QString baslik;
};

// Splits a caption: without "=" the count is 0 and the title the whole
// caption; otherwise the title is the text after the first "=" (at most 100
// characters) and the count the text before it as a decimal integer — 0 when
// that is not a number.
TSonuc SekmeBasligiCoz(const QString& caption);

// Where the parts of one tab's label go, inside the tab's rectangle.
struct TabLabelLayout {
    QRect icon;    // empty without an icon
    QRect text;    // the title's area
    QRect counter; // the counter's area (right-aligned at its top); empty without a counter
    QString title;
    QString counterText; // "(N)", or empty
    int rotation = 0;    // 90 for tabs on the left, -90 on the right
};

// The label of a tab: the icon 3 px from the left edge, vertically centred,
// the text right of it. Tabs on top or bottom: the text area loses 5 px at top
// and bottom; a counter (N > 0) gets that area 2 px narrower on each side and
// 3 px taller at top and bottom. Tabs on the left or right: the title turned,
// centred, no counter.
TabLabelLayout LayoutTabLabel(const QRect& tab, const QString& caption, const QSize& iconSize,
                              QTabBar::Shape shape);

} // namespace nervalo
