#pragma once
// Counts requests per key (a client address) in a sliding window and says
// when one more is too many. For writes anyone may send without signing in
// (the web request form) and for the request mails, so a script cannot fill
// the outbox. Safe to use from many threads.
#include <QHash>
#include <QString>
#include <chrono>
#include <deque>
#include <mutex>

namespace nervalo {

class RateLimiter final {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(int limit, std::chrono::seconds window) : limit_(limit), window_(window) {}

    // Counts a request of `key` at `now`; false (nothing counted) when
    // `limit` requests of that key fell within the window before it.
    bool allow(const QString& key, Clock::time_point now = Clock::now());

    std::chrono::seconds window() const { return window_; }

private:
    int limit_;
    std::chrono::seconds window_;
    std::mutex mutex_;
    QHash<QString, std::deque<Clock::time_point>> seen_;
    Clock::time_point lastSweep_{};
};

} // namespace nervalo
