#pragma once
// The HTTP/1.1 front (Boost.Beast on Boost.Asio): one thread reads and writes
// every connection, so thousands of idle keep-alive connections cost no
// threads; whole requests go to the Router (Router.h decides every answer) on
// a bounded pool of workers, and a full queue answers 503 with Retry-After.
//
// Limits hold while reading, so nothing a client sends grows memory without
// bound: the request line and headers (bytes and count), the body (the
// router's cap, and a budget for the bodies of all connections together),
// deadlines for the headers, the body and the writing of an answer, and an
// idle keep-alive timeout. The router's head checks run after the headers,
// before any body byte is read. A request with Transfer-Encoding (chunked
// bodies are not accepted) or with more than one Content-Length is refused.
// Every refusal closes its connection, so an unread body is never taken for
// the next request. Answers are gzip-compressed only when the client sends
// Accept-Encoding: gzip and the content is text-like; sockets use TCP_NODELAY.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace nervalo {

class Router;

struct HttpSettings {
    int workers = 16;             // threads that run remote calls
    std::size_t queueLimit = 512; // requests waiting for a worker before 503
    std::size_t maxConnections = 20'000;
    std::size_t headerBytes = 16 * 1024; // request line and headers together
    std::size_t targetBytes = 8 * 1024;  // the request target
    std::size_t maxHeaders = 100;
    std::size_t bodyBudgetBytes = 64u << 20;         // request bodies held at once, all connections
    std::chrono::milliseconds headerTimeout{10'000}; // from the first byte of a request to its last header
    std::chrono::milliseconds bodyTimeout{30'000};
    std::chrono::milliseconds writeTimeout{30'000};
    std::chrono::milliseconds idleTimeout{
        60'000}; // a kept-alive connection between requests (cheap: no thread)
    std::chrono::milliseconds stopGrace{10'000}; // requests in flight at stop()
};

class HttpServer final {
public:
    // `router` must outlive the server; it also holds the body size cap.
    explicit HttpServer(const Router& router, const HttpSettings& settings = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds host:port (backlog SOMAXCONN); port 0 takes a free port. Returns
    // the bound port, or -1.
    int bind(const std::string& host, int port);
    // Serves on the calling thread until stop() has finished. False when
    // serving could not start.
    bool run();
    // Graceful stop, from any thread: no new connections, idle ones close,
    // requests already being read or run get their answers (then their
    // connections close); whatever is left after the grace time is cut.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace nervalo
