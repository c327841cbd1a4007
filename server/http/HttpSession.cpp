/*
 * Drives one HTTP connection through a series of phases on the I/O thread. It waits for a byte,
 * reads and checks the head, reserves body bytes from the shared budget, optionally sends 100
 * Continue, and reads the body. It then hands the request to the worker pool and posts the answer
 * back for writing. A single timer is re-armed for each phase; its deadline either cancels a read,
 * which produces a 408, or closes the connection. Refusals send a closing answer and then linger
 * to drain input. The session stays in FrontState.sessions for its lifetime and gives back its
 * body reservation on each exit path.
 */
#include "HttpSession.h"
#include "Gzip.h"
#include "HttpWire.h"
#include "Router.h"
#include "WorkerPool.h"
#include "codec/CompactTable.h"
#include <algorithm>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>

namespace nervalo {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using boost::system::error_code;

namespace {
// Once linger has read and dropped more than this many bytes, it closes the connection at once.
constexpr std::size_t kLingerBytes = 1u << 20; // read (and dropped) after a refusal before closing

// Case-insensitive comparison through std::tolower, used for header names and the Expect value.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The head of a request as the router sees it (no body yet).
HttpRequest Head(const http::request<http::string_body>& message, const std::string& peer) {
    HttpRequest request;
    request.method = std::string(message.method_string());
    request.target = std::string(message.target());
    for (const auto& field : message)
        request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    request.peer = peer;
    return request;
}

// Counts headers by name across the whole list, so a repeated Content-Length is seen as two
// entries.
std::size_t CountOf(const HttpRequest& head, std::string_view name) {
    return static_cast<std::size_t>(std::count_if(head.headers.begin(), head.headers.end(),
                                                  [name](const auto& h) { return SameText(h.first, name); }));
}
} // namespace

HttpSession::HttpSession(asio::ip::tcp::socket socket, FrontState& front)
    : socket_(std::move(socket)), timer_(socket_.get_executor()), front_(front) {
    // Registering here and erasing in the destructor lets the connection limit and beginStop see
    // every live session.
    front_.sessions.insert(this);
}

HttpSession::~HttpSession() {
    // Gives back any body reservation still held when the last reference goes.
    releaseBody();
    front_.sessions.erase(this);
}

void HttpSession::start() {
    error_code ec;
    socket_.set_option(asio::ip::tcp::no_delay(true), ec);
    const auto remote = socket_.remote_endpoint(ec);
    if (!ec)
        peer_ = remote.address().to_string();
    awaitRequest(true);
}

void HttpSession::stop() {
    // Only sessions still idle or reading a head close at once. Sessions reading a body, working
    // or writing finish their answer, which then closes because front_.stopping is set.
    if (phase_ == Phase::Idle || phase_ == Phase::Head)
        close();
}

void HttpSession::awaitRequest(bool first) {
    if (front_.stopping)
        return close();
    phase_ = Phase::Idle;
    // Bytes left in buffer_ after the last request are the start of the next one, so reading
    // begins without waiting on the socket.
    if (buffer_.size() > 0) { // pipelined: the next request is here already
        phase_ = Phase::Head;
        arm(front_.settings.headerTimeout);
        return readHead();
    }
    if (buffer_.capacity() > 4096)
        buffer_.shrink_to_fit(); // idle connections stay small
    // A new connection has the header deadline from the start; a kept-alive
    // one may idle for a while, and the deadline runs from its next byte.
    arm(first ? front_.settings.headerTimeout : front_.settings.idleTimeout);
    // Waits for readability without reading, so an idle connection holds no parser. An idle
    // deadline closes the socket through onDeadline, and this wait then ends with an error.
    socket_.async_wait(asio::socket_base::wait_read, [self = shared_from_this(), first](error_code ec) {
        if (ec || self->phase_ == Phase::Closing)
            return self->close();
        self->phase_ = Phase::Head;
        if (!first)
            self->arm(self->front_.settings.headerTimeout);
        self->readHead();
    });
}

void HttpSession::readHead() {
    // A fresh parser for each request. Its header and body limits make oversized input fail inside
    // Beast with header_limit or body_limit.
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(front_.settings.headerBytes));
    parser_->body_limit(front_.router.maxBodyBytes());
    http::async_read_header(
        socket_, buffer_, *parser_, [self = shared_from_this()](error_code ec, std::size_t) {
            if (self->phase_ == Phase::Closing)
                return;
            // Checked before the error code: a deadline cancels the read, so it ends with
            // operation_aborted, which would otherwise only close the connection.
            if (self->timedOut_)
                return self->refuse(
                    FrontRefusal(408, QStringLiteral("the request headers did not arrive in time")));
            // header_limit covers the request line and headers together. Whether a newline has
            // been seen decides between 414 and 431.
            if (ec == http::error::header_limit) {
                // No line end yet: the request line alone is too long.
                const auto data = self->buffer_.cdata();
                const std::string_view seen(static_cast<const char*>(data.data()), data.size());
                if (seen.find('\n') == std::string_view::npos)
                    return self->refuse(FrontRefusal(414, QStringLiteral("the request line is too long")));
                return self->refuse(FrontRefusal(431, QStringLiteral("the request headers are too large")));
            }
            if (ec == http::error::body_limit)
                return self->refuse(
                    FrontRefusal(413, QStringLiteral("the request body is larger than %1 bytes")
                                          .arg(self->front_.router.maxBodyBytes())));
            if (ec == http::error::bad_content_length || ec == http::error::bad_transfer_encoding)
                return self->refuse(FrontRefusal(
                    400, QStringLiteral("conflicting Content-Length or Transfer-Encoding headers")));
            // The client went away or the read was cancelled, so the connection closes without an
            // answer.
            if (ec == http::error::end_of_stream || ec == asio::error::eof ||
                ec == asio::error::connection_reset || ec == asio::error::operation_aborted)
                return self->close();
            if (ec)
                return self->refuse(FrontRefusal(400, QStringLiteral("the request could not be read")));
            self->onHead();
        });
}

void HttpSession::onHead() {
    const http::request<http::string_body>& message = parser_->get();
    const HttpRequest head = Head(message, peer_);
    const HttpSettings& s = front_.settings;
    // These checks, and the router's checkHead, all run before any body byte is read, so a refused
    // request's body never reaches memory.
    if (head.target.size() > s.targetBytes)
        return refuse(FrontRefusal(414, QStringLiteral("the request target is too long")));
    if (head.headers.size() > s.maxHeaders)
        return refuse(
            FrontRefusal(431, QStringLiteral("the request has more than %1 headers").arg(s.maxHeaders)));
    if (head.hasHeader("Transfer-Encoding"))
        return refuse(FrontRefusal(
            411, QStringLiteral("chunked request bodies are not accepted; send a Content-Length")));
    if (CountOf(head, "Content-Length") > 1)
        return refuse(FrontRefusal(400, QStringLiteral("the request has more than one Content-Length")));
    if (std::optional<HttpAnswer> refusal = front_.router.checkHead(head))
        return refuse(*refusal);

    const std::size_t length = parser_->content_length().value_or(0);
    // Reserving with fetch_add before the check means concurrent sessions see each other's
    // reservations. Example: with a 64 MiB budget and 60 MiB held, a 5 MiB body gives 65 > 64, so
    // the reservation is undone and a 503 is sent. A zero length is never refused.
    if (front_.bodyBytes.fetch_add(length) + length > s.bodyBudgetBytes && length > 0) {
        front_.bodyBytes.fetch_sub(length);
        HttpAnswer busy = BusyAnswer();
        busy.close = true; // its body stays unread
        return refuse(busy);
    }
    // Held in reserved_ until dispatch moves it into the task, or until releaseBody returns it on
    // refusal or close.
    reserved_ = length;

    // 100 Continue is sent only when a body is expected and the client asked for it. During this
    // write the Writing phase makes an expiring deadline close the connection.
    if (length > 0 && SameText(message[http::field::expect], "100-continue")) {
        phase_ = Phase::Writing;
        static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        return asio::async_write(socket_, asio::buffer(kContinue),
                                 [self = shared_from_this()](error_code ec, std::size_t) {
                                     if (ec || self->phase_ == Phase::Closing)
                                         return self->close();
                                     self->readBody();
                                 });
    }
    readBody();
}

void HttpSession::readBody() {
    phase_ = Phase::Body;
    // A request without a body can already be complete after its head.
    if (parser_->is_done())
        return dispatch();
    arm(front_.settings.bodyTimeout);
    http::async_read(socket_, buffer_, *parser_, [self = shared_from_this()](error_code ec, std::size_t) {
        if (self->phase_ == Phase::Closing)
            return;
        if (self->timedOut_)
            return self->refuse(FrontRefusal(408, QStringLiteral("the request body did not arrive in time")));
        if (ec == http::error::body_limit)
            return self->refuse(FrontRefusal(413, QStringLiteral("the request body is larger than %1 bytes")
                                                      .arg(self->front_.router.maxBodyBytes())));
        if (ec)
            return self->close();
        self->dispatch();
    });
}

void HttpSession::dispatch() {
    phase_ = Phase::Working;
    // No deadline runs while the router works; the cancelled wait ends with operation_aborted and
    // does nothing.
    timer_.cancel();
    http::request<http::string_body> message = parser_->release();
    parser_.reset();
    HttpRequest request = Head(message, peer_);
    request.body = std::move(message.body());
    WireOptions options;
    options.head = message.method() == http::verb::head;
    // Compression and table format are read from the request here, because the request is moved
    // into the task below.
    options.gzip = AcceptsGzip(request.header("Accept-Encoding"));
    options.zstd = AcceptsZstd(request.header("Accept-Encoding"));
    options.compactTables = request.header("Accept").find(kCompactTableContentType) != std::string_view::npos;
    // A stop that began meanwhile makes this the connection's last answer.
    options.close = !message.keep_alive() || front_.stopping;
    options.keepAlive10 = message.version() == 10 && message.keep_alive();

    // The reservation moves into the task, so the session's own releaseBody cannot return it a
    // second time.
    const std::size_t reserved = std::exchange(reserved_, 0);
    auto task = [self = shared_from_this(), request = std::move(request), options, reserved]() mutable {
        const HttpAnswer answer = self->front_.router.route(request);
        // Routing is done, so the body's memory and its budget share go back before the answer is
        // encoded.
        request = HttpRequest(); // the body's memory goes back before the answer is sent
        self->front_.bodyBytes.fetch_sub(reserved);
        std::string bytes = AnswerBytes(answer, options);
        const bool close = options.close || answer.close;
        // The session's last reference must never be dropped here: it is
        // only ever destroyed on the I/O thread.
        const auto executor = self->socket_.get_executor();
        // Posting to the socket's executor keeps all socket use on the I/O thread. Moving self
        // into the handler means the worker never holds the last reference.
        asio::post(executor, [self = std::move(self), bytes = std::move(bytes), close]() mutable {
            self->send(std::move(bytes), close);
        });
    };
    // Full queue: a 503 is sent at once from the I/O thread, and the reservation the task would
    // have returned is returned here.
    if (!front_.pool.trySubmit(std::move(task))) {
        front_.bodyBytes.fetch_sub(reserved);
        send(AnswerBytes(BusyAnswer(), options), options.close);
    }
}

void HttpSession::send(std::string bytes, bool close) {
    if (phase_ == Phase::Closing)
        return;
    phase_ = Phase::Writing;
    // out_ keeps the bytes alive until the asynchronous write completes.
    out_ = std::move(bytes);
    const bool closeAfter = close || front_.stopping;
    arm(front_.settings.writeTimeout);
    asio::async_write(socket_, asio::buffer(out_),
                      [self = shared_from_this(), closeAfter](error_code ec, std::size_t) {
                          if (self->phase_ == Phase::Closing)
                              return;
                          self->out_ = std::string();
                          if (ec)
                              return self->close();
                          // A closing answer is followed by linger rather than an immediate close,
                          // so the client reads the answer instead of a reset.
                          if (closeAfter)
                              return self->linger();
                          self->awaitRequest(false);
                      });
}

void HttpSession::refuse(const HttpAnswer& answer) {
    // The body reservation goes back before answering. Refusals always close, whatever the
    // answer's own close flag says.
    releaseBody();
    timedOut_ = false;
    WireOptions options;
    options.close = true;
    send(AnswerBytes(answer, options), true);
}

// One timer per session: each arm replaces the previous deadline, whose wait then ends with
// operation_aborted and does nothing.
void HttpSession::arm(std::chrono::milliseconds timeout) {
    timedOut_ = false;
    timer_.expires_after(timeout);
    timer_.async_wait([self = shared_from_this()](error_code ec) {
        if (!ec)
            self->onDeadline();
    });
}

void HttpSession::onDeadline() {
    // In Head and Body the deadline cancels the read so its handler can answer 408. In Working the
    // router's answer is awaited. In Idle, Writing or Closing the socket is closed.
    switch (phase_) {
    case Phase::Head:
    case Phase::Body:
        // The read ends with operation_aborted and answers 408.
        timedOut_ = true;
        socket_.cancel();
        break;
    case Phase::Working:
        break;
    default:
        close();
    }
}

// After a refusal or a last answer: stop sending, read and drop what the
// client still sends (up to a limit, for a short while), then close, so the
// client reads the answer instead of a reset.
void HttpSession::linger() {
    phase_ = Phase::Closing;
    error_code ec;
    // Half-close: the written answer is followed by a FIN while reading continues.
    socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ec);
    if (ec)
        return close();
    // At most two seconds of draining; then the timer closes the socket.
    timer_.expires_after(std::chrono::seconds(2));
    timer_.async_wait([self = shared_from_this()](error_code e) {
        if (!e)
            self->close();
    });
    struct Drain {
        std::shared_ptr<HttpSession> self;
        void operator()(error_code e, std::size_t n) const {
            self->drained_ += n;
            if (e || self->drained_ > kLingerBytes || !self->socket_.is_open())
                return self->close();
            self->socket_.async_read_some(asio::buffer(self->drain_), *this);
        }
    };
    // Drain re-issues itself until an error or end of input, until the byte limit is passed, or
    // until the socket has been closed.
    socket_.async_read_some(asio::buffer(drain_), Drain{shared_from_this()});
}

void HttpSession::close() {
    // Setting Closing first makes every pending handler return early. The session is destroyed
    // once they have all run and released their references.
    phase_ = Phase::Closing;
    timer_.cancel();
    releaseBody();
    error_code ec;
    socket_.close(ec);
}

void HttpSession::releaseBody() {
    // std::exchange zeroes reserved_, so the budget is returned at most once, however many exit
    // paths call this.
    if (reserved_ > 0)
        front_.bodyBytes.fetch_sub(std::exchange(reserved_, 0));
}

} // namespace nervalo
