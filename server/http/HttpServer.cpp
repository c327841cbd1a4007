#include "HttpServer.h"
#include "HttpSession.h"
#include "Router.h"
#include "WorkerPool.h"
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <sys/resource.h>
#include <vector>

namespace nervalo {

namespace asio = boost::asio;
using boost::system::error_code;

struct HttpServer::Impl {
    Impl(const Router& router, const HttpSettings& s)
        : settings(s), front(router, pool, settings), pool(s.workers, s.queueLimit) {}

    void accept();
    void beginStop();

    // Destroyed bottom-up: the pool first (its last tasks still post to
    // io), then io (dropping the handlers that keep sessions alive, and the
    // sessions leave `front`), then front.
    HttpSettings settings;
    FrontState front;
    asio::io_context io{1};
    asio::ip::tcp::acceptor acceptor{io};
    asio::steady_timer retry{io}; // accepting again after running out of descriptors
    asio::steady_timer grace{io};
    WorkerPool pool;
};

namespace {
// Thousands of kept-alive connections need more descriptors than the usual
// soft limit of 1024; the hard limit is ours to take.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}
} // namespace

void HttpServer::Impl::accept() {
    acceptor.async_accept([this](error_code ec, asio::ip::tcp::socket socket) {
        if (front.stopping || !acceptor.is_open())
            return;
        if (ec == asio::error::no_descriptors || ec == asio::error::no_buffer_space) {
            retry.expires_after(std::chrono::milliseconds(100));
            retry.async_wait([this](error_code e) {
                if (!e)
                    accept();
            });
            return;
        }
        if (!ec && front.sessions.size() < settings.maxConnections)
            std::make_shared<HttpSession>(std::move(socket), front)->start();
        accept();
    });
}

void HttpServer::Impl::beginStop() {
    if (front.stopping)
        return;
    front.stopping = true;
    error_code ec;
    acceptor.close(ec);
    retry.cancel();
    // stop() may close a session and so remove it from the set: walk a copy.
    const std::vector<HttpSession*> sessions(front.sessions.begin(), front.sessions.end());
    for (HttpSession* session : sessions)
        if (front.sessions.count(session))
            session->stop();
    grace.expires_after(settings.stopGrace);
    grace.async_wait([this](error_code e) {
        if (!e)
            io.stop();
    });
    // Done early when the last connection has gone.
    struct Watch {
        Impl* impl;
        void operator()() const {
            if (impl->front.sessions.empty()) {
                impl->grace.cancel();
                return;
            }
            auto timer = std::make_shared<asio::steady_timer>(impl->io, std::chrono::milliseconds(20));
            timer->async_wait([timer, w = *this](error_code) { w(); });
        }
    };
    Watch{this}();
}

HttpServer::HttpServer(const Router& router, const HttpSettings& settings)
    : impl_(std::make_unique<Impl>(router, settings)) {}

HttpServer::~HttpServer() = default;

int HttpServer::bind(const std::string& host, int port) {
    RaiseDescriptorLimit();
    error_code ec;
    const asio::ip::address address = asio::ip::make_address(host == "localhost" ? "127.0.0.1" : host, ec);
    if (ec)
        return -1;
    const asio::ip::tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    asio::ip::tcp::acceptor& a = impl_->acceptor;
    a.open(endpoint.protocol(), ec);
    if (!ec)
        a.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec)
        a.bind(endpoint, ec);
    if (!ec)
        a.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        a.close(ec);
        return -1;
    }
    return a.local_endpoint().port();
}

bool HttpServer::run() {
    if (!impl_->acceptor.is_open())
        return false;
    impl_->accept();
    impl_->io.run();
    return true;
}

void HttpServer::stop() {
    asio::post(impl_->io, [impl = impl_.get()] { impl->beginStop(); });
}

} // namespace nervalo
