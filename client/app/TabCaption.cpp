/*
 * Splits "N=Title" tab captions and places a tab's icon, title and counter; LayoutTabLabel calls
 * SekmeBasligiCoz and then shapes the rectangles by tab orientation.
 */
#include "TabCaption.h"

namespace nervalo {

TSonuc SekmeBasligiCoz(const QString& caption) {
    const qsizetype eq = caption.indexOf('=');
    if (eq < 0)
        return {0, caption};
    bool ok = false;
    const qint32 n = caption.left(eq).trimmed().toInt(&ok);
    // For example "12=Sepet" gives 12 and "Sepet"; "x=Sepet" gives 0 and "Sepet", since a failed
    // toInt leaves ok false.
    return {ok ? n : 0, caption.mid(eq + 1, 100)};
}

namespace {
bool Vertical(QTabBar::Shape shape) {
    switch (shape) {
    case QTabBar::RoundedWest:
    case QTabBar::RoundedEast:
    case QTabBar::TriangularWest:
    case QTabBar::TriangularEast:
        return true;
    default:
        return false;
    }
}

bool East(QTabBar::Shape shape) {
    return shape == QTabBar::RoundedEast || shape == QTabBar::TriangularEast;
}
} // namespace

TabLabelLayout LayoutTabLabel(const QRect& tab, const QString& caption, const QSize& iconSize,
                              QTabBar::Shape shape) {
    const TSonuc parts = SekmeBasligiCoz(caption);
    TabLabelLayout out;
    out.title = parts.baslik;
    out.text = tab;
    if (!iconSize.isEmpty()) {
        out.icon =
            QRect(QPoint(tab.left() + 3, tab.top() + (tab.height() - iconSize.height()) / 2), iconSize);
        // With a 16 px icon in a tab starting at x 0, the icon spans x 3 to 18 and the text starts
        // at 19.
        out.text.setLeft(out.icon.right() + 1);
    }
    if (Vertical(shape)) {
        out.rotation = East(shape) ? -90 : 90;
        // Vertical tabs return before the trim and the counter, so a count is ignored there.
        return out;
    }
    out.text.adjust(0, 5, 0, -5);
    if (parts.sayi > 0) {
        out.counterText = QStringLiteral("(%1)").arg(parts.sayi);
        // For a tab 30 px tall at y 0, the text area is y 5 to 24 and the counter y 2 to 27.
        out.counter = out.text.adjusted(2, -3, -2, 3);
    }
    return out;
}

} // namespace nervalo
