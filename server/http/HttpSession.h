#pragma once
// One client connection of the HTTP front (HttpServer.h holds the rules).
// Runs on the front's I/O thread; only route() and the preparation of the
// answer's bytes run on a worker.
#include "HttpServer.h"
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

namespace nervalo {

class Router;
class WorkerPool;
struct HttpAnswer;

class HttpSession;

// What every connection shares. Touched on the I/O thread only, except
// bodyBytes (released by workers).
struct FrontState {
    FrontState(const Router& r, WorkerPool& p, const HttpSettings& s) : router(r), pool(p), settings(s) {}

    const Router& router;
    WorkerPool& pool;
    const HttpSettings& settings;
    std::atomic<std::size_t> bodyBytes{0};
    bool stopping = false;
    std::unordered_set<HttpSession*> sessions;
};

class HttpSession final : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(boost::asio::ip::tcp::socket socket, FrontState& front);
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    void start();
    // The server stops: an idle connection (no request begun) closes now,
    // one with a request in flight after its answer.
    void stop();

private:
    enum class Phase { Idle, Head, Body, Working, Writing, Closing };

    void awaitRequest(bool first);
    void readHead();
    void onHead();
    void readBody();
    void dispatch();
    void send(std::string bytes, bool close);
    void refuse(const HttpAnswer& answer);
    void arm(std::chrono::milliseconds timeout);
    void onDeadline();
    void linger();
    void close();
    void releaseBody();

    boost::asio::ip::tcp::socket socket_;
    boost::asio::steady_timer timer_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    FrontState& front_;
    Phase phase_ = Phase::Idle;
    bool timedOut_ = false;
    std::size_t reserved_ = 0; // body bytes taken from the front's budget
    std::string peer_;
    std::string out_;
    char drain_[4096];
    std::size_t drained_ = 0;
};

} // namespace nervalo
