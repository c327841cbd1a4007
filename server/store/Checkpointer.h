#pragma once
// SQLite: copies the write-ahead log into the database file on a thread of
// its own, once a second, so that no writer's commit pays for that copy
// and its file sync (the cause of long write tails). Connections opened
// while it runs leave the copy to it up to a large safety limit. Does
// nothing on PostgreSQL. One per server process, after SetDatabase; stops
// and joins its thread on destruction.
#include <condition_variable>
#include <mutex>
#include <thread>

namespace nervalo {

class Checkpointer final {
public:
    Checkpointer();
    ~Checkpointer();
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace nervalo
