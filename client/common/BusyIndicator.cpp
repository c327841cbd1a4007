/*
 * Draws twelve spokes around the centre and, while a timer runs, moves the brightest spoke on one
 * place every 80 ms, so one full turn takes 960 ms.
 */
#include "BusyIndicator.h"
#include <QPainter>
#include <QTimerEvent>

namespace nervalo {

namespace {
constexpr int kSpokes = 12;
}

BusyIndicator::BusyIndicator(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
    hide();
}

void BusyIndicator::start() {
    // A second start keeps the running timer instead of adding another.
    if (!timer_)
        timer_ = startTimer(80);
    show();
}

void BusyIndicator::stop() {
    if (timer_)
        killTimer(timer_);
    timer_ = 0;
    hide();
}

void BusyIndicator::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_)
        return QWidget::timerEvent(event);
    step_ = (step_ + 1) % kSpokes;
    update();
}

void BusyIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    const double r = std::min(width(), height()) / 2.0 - 2;
    for (int i = 0; i < kSpokes; ++i) {
        QColor c(0x2f, 0x6f, 0xb3);
        // A spoke fades by how far it lies behind the head: with step_ 3, spoke 2 gets alpha 0.15
        // + 0.85·11/12 ≈ 0.93 and spoke 3 the floor of 0.15.
        c.setAlphaF(0.15 + 0.85 * ((i + kSpokes - step_) % kSpokes) / double(kSpokes));
        p.setPen(QPen(c, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -r * 0.45), QPointF(0, -r));
        p.rotate(360.0 / kSpokes);
    }
}

} // namespace nervalo
