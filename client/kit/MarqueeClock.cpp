/*
 * Groups marquees by interval in a process-wide map of clocks, each with one precise timer whose
 * ticks call StepOnce on every marquee in its list. Join creates a clock on demand, and Leave
 * destroys it along with its last marquee.
 */
#include "MarqueeClock.h"
#include "Marquee.h"
#include <QTimerEvent>
#include <algorithm>
#include <map>
#include <memory>

namespace nervalo {

namespace {
std::map<int, std::unique_ptr<MarqueeClock>>& Clocks() {
    static std::map<int, std::unique_ptr<MarqueeClock>> clocks;
    return clocks;
}
} // namespace

MarqueeClock::MarqueeClock(int intervalMs) : interval_(intervalMs) {
    timer_.start(interval_, Qt::PreciseTimer, this);
}

void MarqueeClock::Join(Marquee* marquee, int intervalMs) {
    // Leaving first keeps a marquee on at most one clock.
    Leave(marquee);
    auto& clock = Clocks()[intervalMs];
    if (!clock)
        clock.reset(new MarqueeClock(intervalMs));
    clock->marquees_.push_back(marquee);
}

void MarqueeClock::Leave(Marquee* marquee) {
    auto& clocks = Clocks();
    for (auto it = clocks.begin(); it != clocks.end(); ++it) {
        auto& list = it->second->marquees_;
        const auto found = std::find(list.begin(), list.end(), marquee);
        if (found == list.end())
            continue;
        list.erase(found);
        // Erasing deletes the clock and stops its timer; the loop returns at once, so the erased
        // iterator is never used.
        if (list.empty())
            clocks.erase(it);
        return;
    }
}

void MarqueeClock::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_.timerId())
        return QObject::timerEvent(event);
    // By index: a step may not join or leave, but the list is not trusted
    // to stay put across calls into widgets.
    for (size_t i = 0; i < marquees_.size(); ++i)
        marquees_[i]->StepOnce();
}

} // namespace nervalo
