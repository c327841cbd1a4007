/*
 * A sliding-window count of request times per key, guarded by one mutex.
 */
#include "RateLimiter.h"

namespace nervalo {

bool RateLimiter::allow(const QString& key, Clock::time_point now) {
    const std::lock_guard lock(mutex_);
    // Once per window, keys whose newest time has left the window are dropped, so the hash does
    // not keep every address ever seen.
    if (now - lastSweep_ > window_) { // forget keys that went quiet
        seen_.removeIf(
            [&](const auto& entry) { return entry.value().empty() || now - entry.value().back() > window_; });
        lastSweep_ = now;
    }
    std::deque<Clock::time_point>& times = seen_[key];
    while (!times.empty() && now - times.front() > window_)
        times.pop_front();
    // A refused request is not recorded.
    if (static_cast<int>(times.size()) >= limit_)
        return false;
    times.push_back(now);
    return true;
}

} // namespace nervalo
