/*
 * Shrinks a window to fit the available area of its screen, counting the frame's decorations, then
 * moves the frame inside that area.
 */
#include "common/ScreenFit.h"
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace nervalo {

void FitToScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    // The frame's decorations (title bar, borders) need room too.
    const int extraWidth = frame.width() - window.width();
    const int extraHeight = frame.height() - window.height();
    const QSize fitted(std::min(window.width(), area.width() - extraWidth),
                       std::min(window.height(), area.height() - extraHeight));
    if (fitted != window.size())
        window.resize(fitted);
    // QRect::right() is inclusive, hence +1. With area x 0..1919 and a frame 1290 wide (1280 plus
    // 10 of borders), x is clamped to 0..630.
    const int x = std::clamp(frame.x(), area.left(), area.right() + 1 - fitted.width() - extraWidth);
    const int y = std::clamp(frame.y(), area.top(), area.bottom() + 1 - fitted.height() - extraHeight);
    if (QPoint(x, y) != frame.topLeft())
        window.move(x, y);
}

} // namespace nervalo
