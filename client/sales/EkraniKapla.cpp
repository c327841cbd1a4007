/*
 * Sizes the window to its screen's free area, or the primary screen's, then adds the maximised
 * flag to its state.
 */
#include "EkraniKapla.h"
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace nervalo {

void EkraniKapla(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen)
        window.setGeometry(screen->availableGeometry());
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

} // namespace nervalo
