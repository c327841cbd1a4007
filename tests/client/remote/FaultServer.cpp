/*
 * Runs a loopback HTTP server on a background thread so client tests can meet faults on demand.
 * The constructor binds a kernel-chosen port and installs a JSON answer for paths ending in "/".
 * It then starts serve(), which polls the listening socket and passes each accepted connection to
 * handle() in turn. handle() splits requests by header end and Content-Length and replies with the
 * raw bytes of the matching Behaviour, or hangs or hangs up. The destructor sets stop_ and shuts
 * the socket down, joining the thread before closing the descriptor it polls.
 */
#include "FaultServer.h"
#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nervalo::testing {

FaultServer::FaultServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname reads back into addr.
    addr.sin_port = 0;
    ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    ::listen(listenFd_, 16);
    on(QStringLiteral("/"), {Mode::Answer, Http(200, "application/json", "{\"server\":\"fault\"}")});
    thread_ = std::thread([this] { serve(); });
}

FaultServer::~FaultServer() {
    stop_ = true;
    ::shutdown(listenFd_, SHUT_RDWR);
    thread_.join();
    ::close(listenFd_);
}

QByteArray FaultServer::Http(int status, const QByteArray& contentType, const QByteArray& body,
                             const QByteArray& extraHeaders) {
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extraHeaders + "\r\n" + body;
}

void FaultServer::serve() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 100 ms timeout bounds how long the loop can miss stop_ after the destructor sets it.
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0)
            continue;
        ++accepted_;
        handle(fd);
    }
}

void FaultServer::handle(int fd) {
    // Serve requests on this connection until the client hangs up.
    QByteArray pending;
    // Waits up to 100 ms for more bytes; false when the peer has gone.
    auto readMore = [&] {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            return true;
        char buf[4096];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            return false;
        pending.append(buf, n);
        return true;
    };
    while (!stop_) {
        const int headerEnd = pending.indexOf("\r\n\r\n");
        qsizetype length = 0;
        // With no header end yet, indexOf gives -1, so head is empty and length stays 0.
        const QByteArray head = pending.left(std::max(headerEnd, 0));
        for (const QByteArray& line : head.split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        // A full request needs header, blank line and body: a header ending at 100 with
        // Content-Length 10 needs 114 bytes.
        if (headerEnd < 0 || pending.size() < headerEnd + 4 + length) {
            if (!readMore())
                break;
            continue;
        }
        const QString path = QString::fromLatin1(head.split(' ').value(1));
        pending.remove(0, headerEnd + 4 + length);
        ++requests_;
        Behaviour b;
        // QMap iterates keys in sorted order, so when several suffixes match, the last in sorted
        // order wins; with none, b keeps Mode::Answer and an empty raw.
        for (auto it = behaviours_.cbegin(); it != behaviours_.cend(); ++it)
            if (path.endsWith(it.key()))
                b = it.value();
        if (b.mode == Mode::CloseAtOnce)
            break;
        if (b.mode == Mode::Hang) {
            // Holds the connection open without answering, waking every 20 ms to see whether the
            // server is stopping.
            while (!stop_)
                ::usleep(20000);
            break;
        }
        ::send(fd, b.raw.constData(), b.raw.size(), MSG_NOSIGNAL);
        if (b.mode == Mode::AnswerThenClose)
            break;
    }
    ::close(fd);
}

} // namespace nervalo::testing
