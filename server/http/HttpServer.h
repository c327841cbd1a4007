#pragma once
// The HTTP front (cpp-httplib): reads requests, hands them to the Router
// (Router.h decides every answer) and writes the answers back. Hardened for a
// busy LAN: a pool of worker threads, TCP_NODELAY, long keep-alive with a
// short idle timeout, read/write timeouts and a body size cap. The router's
// head checks run before the body is read. Replies are gzip-compressed only
// when the client sends Accept-Encoding.
#include <cstddef>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace nervalo {

class Router;

struct HttpSettings {
    int threads = 32;
    int keepAliveMaxCount = 10000;
    int keepAliveTimeoutSeconds = 5;
    int ioTimeoutSeconds = 30;
};

class HttpServer final {
public:
    // `router` must outlive the server; it also holds the body size cap.
    HttpServer(const Router& router, const HttpSettings& settings = {});
    ~HttpServer();

    // Binds host:port; port 0 takes a free port. Returns the bound port, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(). False when serving could not start.
    bool run();
    // Stops serving; may be called from any thread.
    void stop();

private:
    std::unique_ptr<httplib::Server> server_;
};

} // namespace nervalo
