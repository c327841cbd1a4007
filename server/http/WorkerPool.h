#pragma once
// A fixed set of worker threads with a bounded queue of tasks: remote-method
// work (database, PDF) runs here, never on the thread that reads sockets.
// trySubmit() refuses instead of queueing without end, so a flood of calls
// gets a quick "busy" answer rather than growing memory and latency.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace nervalo {

class WorkerPool final {
public:
    // Starts `threads` workers (at least 1); at most `queueLimit` tasks wait.
    WorkerPool(int threads, std::size_t queueLimit);
    // Runs the tasks already started, drops the ones still waiting, joins.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues `task`; false (the task is not run) when the queue is full or
    // the pool is shutting down. Safe from any thread.
    bool trySubmit(std::function<void()> task);

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    std::size_t queueLimit_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace nervalo
