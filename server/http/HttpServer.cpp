#include "HttpServer.h"
#include "Router.h"
#include <httplib.h>

namespace nervalo {

namespace {
HttpRequest Convert(const httplib::Request& req) {
    HttpRequest request;
    request.method = req.method;
    request.target = req.target;
    request.headers.reserve(req.headers.size());
    for (const auto& [name, value] : req.headers)
        request.headers.emplace_back(name, value);
    request.body = req.body;
    request.peer = req.remote_addr;
    return request;
}

void Write(httplib::Response& res, const HttpAnswer& answer) {
    res.status = answer.status;
    for (const auto& [name, value] : answer.headers)
        res.set_header(name.toStdString(), value.toStdString());
    if (answer.close)
        res.set_header("Connection", "close");
    res.set_content(answer.body.constData(), static_cast<std::size_t>(answer.body.size()),
                    answer.contentType.constData());
}

// Answers of httplib itself (unreadable request, body over the cap) get the
// same error body as everything else.
void FillErrorBody(httplib::Response& res) {
    if (!res.body.empty())
        return;
    if (res.status == 413)
        Write(res, ErrorAnswer(413, "EMalformedRequest", QStringLiteral("the request body is too large")));
    else if (res.status >= 500)
        Write(res, ErrorAnswer(res.status, "EServerError", QStringLiteral("the server could not answer")));
    else
        Write(res, ErrorAnswer(res.status, "EMalformedRequest", QStringLiteral("the request could not be read")));
}
} // namespace

HttpServer::HttpServer(const Router& router, const HttpSettings& settings)
    : server_(std::make_unique<httplib::Server>()) {
    httplib::Server& s = *server_;
    const int threads = settings.threads;
    s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    s.set_tcp_nodelay(true);
    s.set_keep_alive_max_count(static_cast<std::size_t>(settings.keepAliveMaxCount));
    s.set_keep_alive_timeout(settings.keepAliveTimeoutSeconds);
    s.set_read_timeout(settings.ioTimeoutSeconds);
    s.set_write_timeout(settings.ioTimeoutSeconds);
    s.set_payload_max_length(router.maxBodyBytes());

    // Runs before httplib reads the body, so a refused body is never read.
    s.set_pre_routing_handler([&router](const httplib::Request& req, httplib::Response& res) {
        const std::optional<HttpAnswer> refusal = router.checkHead(Convert(req));
        if (!refusal)
            return httplib::Server::HandlerResponse::Unhandled;
        Write(res, *refusal);
        return httplib::Server::HandlerResponse::Handled;
    });
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) { FillErrorBody(res); });
    s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        Write(res, ErrorAnswer(500, "EServerError", QStringLiteral("the server could not answer")));
    });
    const auto serve = [&router](const httplib::Request& req, httplib::Response& res) {
        Write(res, router.route(Convert(req)));
    };
    s.Get(".*", serve);
    s.Post(".*", serve);
    s.Put(".*", serve);
    s.Delete(".*", serve);
    s.Patch(".*", serve);
    s.Options(".*", serve);
}

HttpServer::~HttpServer() = default;

int HttpServer::bind(const std::string& host, int port) {
    if (port == 0)
        return server_->bind_to_any_port(host);
    return server_->bind_to_port(host, port) ? port : -1;
}

bool HttpServer::run() {
    return server_->listen_after_bind();
}

void HttpServer::stop() {
    server_->stop();
}

} // namespace nervalo
