#include "Checkpointer.h"
#include "Database.h"
#include <chrono>

namespace nervalo {

namespace {
constexpr auto kEvery = std::chrono::seconds(1);
// Pages the log may grow to before a commit copies it after all: the
// thread may be starved on a busy machine, the log must still end.
constexpr int kSafetyPages = 10000;
} // namespace

Checkpointer::Checkpointer() {
    if (CurrentDialect() != Dialect::Sqlite)
        return;
    SetAutoCheckpointPages(kSafetyPages);
    thread_ = std::thread([this] { run(); });
}

Checkpointer::~Checkpointer() {
    if (!thread_.joinable())
        return;
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void Checkpointer::run() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, kEvery, [this] { return stop_; })) {
        lock.unlock();
        try {
            // PASSIVE: copies what no reader still needs, never waits.
            Exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        } catch (const StoreError& e) {
            qWarning("nervalo-server: background checkpoint: %s", e.what());
        }
        lock.lock();
    }
    CloseThreadConnection();
}

} // namespace nervalo
