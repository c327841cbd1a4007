#pragma once
// A relay on loopback that behaves like a dealer's line: every byte arrives
// half a round trip after it was sent, each direction carries at most
// `bitsPerSecond` (bytes queue behind each other, as on the real line), and
// the first bytes of a new connection wait one round trip more, as a TCP
// handshake makes them. Clients connect to port(); the relay connects each
// of them on to `targetPort`. Connections are counted, so a benchmark can
// show how many handshakes it paid.
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace nervalo::bench {

class SlowLink final {
public:
    SlowLink(int targetPort, std::chrono::milliseconds roundTrip, double bitsPerSecond);
    ~SlowLink();
    SlowLink(const SlowLink&) = delete;
    SlowLink& operator=(const SlowLink&) = delete;

    int port() const { return port_; }
    int connections() const { return connections_; }

    // One direction of the line, shared by every connection: when it is
    // free again, and its speed.
    struct Direction {
        std::mutex mutex;
        std::chrono::steady_clock::time_point freeAt{};
        double bytesPerSecond = 0;
    };

private:
    void acceptLoop();

    int targetPort_;
    std::chrono::milliseconds roundTrip_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    Direction up_, down_;
    std::mutex pumpsMutex_;
    std::vector<std::thread> pumps_;
    std::thread acceptor_;
};

} // namespace nervalo::bench
