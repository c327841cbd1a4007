#pragma once
// The one timer of every marquee that scrolls at a given pace. Marquees with
// the same interval step in the same pass of the event loop, so their window
// repaints once for all of them instead of once each, and the program wakes
// once per interval however many marquees run. Main thread only.
#include <QBasicTimer>
#include <QObject>
#include <vector>

namespace nervalo {

class Marquee;

class MarqueeClock final : public QObject {
public:
    // `marquee` is stepped every `intervalMs` from now on, until Leave.
    static void Join(Marquee* marquee, int intervalMs);
    // No more steps for `marquee` (nothing when it had not joined). The clock
    // of an interval goes away with its last marquee.
    static void Leave(Marquee* marquee);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    explicit MarqueeClock(int intervalMs);
    int interval_;
    QBasicTimer timer_;
    std::vector<Marquee*> marquees_;
};

} // namespace nervalo
