/*
 * Simulates a slow, distant line on loopback by relaying each accepted TCP connection to a target
 * port through threads that delay and pace its bytes. The acceptor thread accepts a client,
 * connects it on to the target and builds two Pumps, one per direction. In each Pump a reader
 * thread stamps chunks with delivery times taken from the shared Direction (its freeAt clock and
 * speed), and a writer thread sleeps until each time and forwards the chunk. Every connection
 * shares the same two Directions, so concurrent connections queue behind each other. The
 * destructor sets stop_, which the acceptor and idle readers check every 100 ms, then joins every
 * thread.
 */
#include "SlowLink.h"
#include <algorithm>
#include <arpa/inet.h>
#include <condition_variable>
#include <deque>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace nervalo::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Bytes in flight per direction and connection before the relay stops
// reading, so a large answer pushes back on its sender instead of piling
// up here.
constexpr std::size_t kQueueBytes = 4u << 20;

// A piece of one direction's stream, with the time the writer may hand it on; the empty vector is
// the end marker that read pushes once it stops.
struct Chunk {
    Clock::time_point deliverAt;
    std::vector<char> bytes; // empty: the sender is done
};

// One direction of one connection: a reader takes bytes off `from` and
// queues them with their arrival time; a writer hands them to `to` then.
class Pump final {
public:
    // `notBefore` is the earliest time the line may start carrying this pump's bytes. `line` and
    // `stop` are members of SlowLink, whose destructor joins every pump thread before they go.
    Pump(int from, int to, SlowLink::Direction& line, std::chrono::milliseconds oneWay,
         Clock::time_point notBefore, const std::atomic<bool>& stop)
        : from_(from), to_(to), line_(line), oneWay_(oneWay), notBefore_(notBefore), stop_(stop) {}

    // Runs on its own thread until stop is set while no data arrives, or the peer closes, or read
    // fails; each read of up to 64 KiB becomes one chunk.
    void read() {
        std::vector<char> buffer(64 * 1024);
        for (;;) {
            pollfd p{from_, POLLIN, 0};
            // The 100 ms timeout makes an idle reader check stop_ at least that often; a poll
            // error falls through to read.
            if (::poll(&p, 1, 100) == 0) {
                if (stop_)
                    break;
                continue;
            }
            const ssize_t n = ::read(from_, buffer.data(), buffer.size());
            if (n <= 0)
                break;
            Clock::time_point sent;
            {
                // The line carries one chunk after the other at its speed.
                const std::lock_guard lock(line_.mutex);
                const auto wire = std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double>(double(n) / line_.bytesPerSecond));
                // Example: at 20 Mbit/s bytesPerSecond is 2,500,000, so a 65,536-byte read holds
                // the line about 26 ms; if the line is busy until t+10 ms, this chunk leaves at
                // t+36 ms. Taking now keeps an idle line from reusing past time, and notBefore_
                // holds back the first upstream bytes.
                line_.freeAt = std::max({line_.freeAt, Clock::now(), notBefore_}) + wire;
                sent = line_.freeAt;
            }
            // Blocks while the queue is full, so this reader stops reading and TCP pushes back on
            // the sender.
            push({sent + oneWay_, std::vector<char>(buffer.begin(), buffer.begin() + n)});
        }
        // The writer takes chunks in queue order, so the marker acts only after every earlier
        // chunk, even if its time is earlier.
        push({Clock::now() + oneWay_, {}});
    }

    // Runs on its own thread and returns at the end marker, or after drain when send fails;
    // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE.
    void write() {
        for (;;) {
            Chunk chunk;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [&] { return !queue_.empty(); });
                chunk = std::move(queue_.front());
                queue_.pop_front();
                queued_ -= chunk.bytes.size();
            }
            // Wakes a reader blocked in push now that bytes have left the queue.
            room_.notify_all();
            std::this_thread::sleep_until(chunk.deliverAt);
            // Only the write half of `to` closes, so the other direction of the connection keeps
            // working, as a TCP half-close.
            if (chunk.bytes.empty()) {
                ::shutdown(to_, SHUT_WR);
                return;
            }
            for (std::size_t done = 0; done < chunk.bytes.size();) {
                const ssize_t n =
                    ::send(to_, chunk.bytes.data() + done, chunk.bytes.size() - done, MSG_NOSIGNAL);
                // Keeps consuming the queue so the reader cannot stay blocked in push.
                if (n <= 0) {
                    drain();
                    return;
                }
                done += std::size_t(n);
            }
        }
    }

private:
    // The end marker is always accepted so the reader can finish; since the check comes before
    // adding, the queue can exceed kQueueBytes by up to one 64 KiB chunk.
    void push(Chunk chunk) {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return queued_ < kQueueBytes || chunk.bytes.empty(); });
        queued_ += chunk.bytes.size();
        queue_.push_back(std::move(chunk));
        ready_.notify_all();
    }

    // The receiver is gone: take what the reader still queues until it ends.
    void drain() {
        ::shutdown(from_, SHUT_RD);
        // Discards chunks up to the end marker, freeing room after each so a blocked reader can
        // reach its end.
        for (;;) {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [&] { return !queue_.empty(); });
            const bool end = queue_.front().bytes.empty();
            queued_ -= queue_.front().bytes.size();
            queue_.pop_front();
            room_.notify_all();
            if (end)
                return;
        }
    }

    // Neither descriptor is closed here; the connection thread in acceptLoop closes both.
    int from_, to_;
    SlowLink::Direction& line_;
    std::chrono::milliseconds oneWay_;
    Clock::time_point notBefore_;
    const std::atomic<bool>& stop_;
    // Guards queue_ and queued_ (bytes in queue_); ready_ signals a new chunk, room_ freed bytes.
    std::mutex mutex_;
    std::condition_variable ready_, room_;
    std::deque<Chunk> queue_;
    std::size_t queued_ = 0;
};

int ConnectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(std::uint16_t(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Disables Nagle's algorithm so small writes leave at once and only the relay's timing shapes
// latency.
void NoDelay(int fd) {
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

} // namespace

SlowLink::SlowLink(int targetPort, std::chrono::milliseconds roundTrip, double bitsPerSecond)
    : targetPort_(targetPort), roundTrip_(roundTrip) {
    // Bits to bytes: 20e6 bits/s gives 2.5e6 bytes/s, the same for both directions.
    up_.bytesPerSecond = down_.bytesPerSecond = bitsPerSecond / 8;
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // Binding to port 0 lets the system pick a free port, read back by getsockname.
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 64) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("the relay cannot listen");
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

// Stopping first ends acceptLoop within one poll timeout, so no thread is added to pumps_ while
// they are joined; the joins then wait for every relayed connection to end.
SlowLink::~SlowLink() {
    stop_ = true;
    acceptor_.join();
    ::close(listenFd_);
    const std::lock_guard lock(pumpsMutex_);
    for (std::thread& t : pumps_)
        t.join();
}

void SlowLink::acceptLoop() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        // A timeout or poll error only rechecks stop_.
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int client = ::accept(listenFd_, nullptr, nullptr);
        if (client < 0)
            continue;
        // When the target refuses, the client is closed unrelayed and not counted.
        const int server = ConnectTo(targetPort_);
        if (server < 0) {
            ::close(client);
            continue;
        }
        ++connections_;
        NoDelay(client);
        NoDelay(server);
        // The client's first bytes leave once its handshake is done.
        const auto now = Clock::now();
        const auto oneWay = roundTrip_ / 2;
        auto up = std::make_shared<Pump>(client, server, up_, oneWay, now + roundTrip_, stop_);
        auto down = std::make_shared<Pump>(server, client, down_, oneWay, now, stop_);
        const std::lock_guard lock(pumpsMutex_);
        // Each lambda holds shared_ptr copies, keeping its Pumps alive while any of its threads
        // runs.
        pumps_.emplace_back([up] { up->read(); });
        pumps_.emplace_back([down] { down->read(); });
        // Both writers return only after their reader's end marker, so both readers have left
        // their loops before the sockets close.
        pumps_.emplace_back([up, down, client, server] {
            std::thread other([down] { down->write(); });
            up->write();
            other.join();
            ::close(client);
            ::close(server);
        });
    }
}

} // namespace nervalo::bench
