#pragma once
// The HTTP front (cpp-httplib): GET /datasnap/ answers who we are, POST
// /datasnap/TServerMethods1/<Method> runs a remote call, and the web pages
// of web/WebEndpoints.h are served beside them. Hardened for a
// busy LAN: a pool of worker threads, TCP_NODELAY, long keep-alive with a
// short idle timeout, read/write timeouts and a body size cap. Before
// routing it refuses a POST without Content-Length (411), a body above the
// cap (413) and any Content-Encoding on the request (415: a compressed body
// could expand far beyond the cap). Replies are gzip-compressed only when the
// client sends Accept-Encoding.
#include <QString>
#include <cstddef>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace nervalo {

class Dispatcher;
class RequestLog;

struct HttpSettings {
    int threads = 32;
    std::size_t maxBodyBytes = 8u << 20;
    int keepAliveMaxCount = 10000;
    int keepAliveTimeoutSeconds = 5;
    int ioTimeoutSeconds = 30;
    QString installer; // the file served as /exe/TelvarTicaretSetup.exe; empty: none
};

class HttpServer final {
public:
    // `log` may be null (no request log). Both must outlive the server.
    HttpServer(const Dispatcher& dispatcher, RequestLog* log, const HttpSettings& settings = {});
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
