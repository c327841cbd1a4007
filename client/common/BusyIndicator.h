#pragma once
// A small turning busy indicator (28 × 27 by default), hidden until started.
#include <QWidget>

namespace nervalo {

class BusyIndicator final : public QWidget {
    Q_OBJECT
public:
    explicit BusyIndicator(QWidget* parent = nullptr);
    // Shows the indicator and turns it.
    void start();
    // Stops and hides it.
    void stop();
    bool animating() const { return timer_ != 0; }
    QSize sizeHint() const override { return {28, 27}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    int timer_ = 0;
    int step_ = 0;
};

} // namespace nervalo
