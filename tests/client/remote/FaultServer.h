#pragma once
// A tiny HTTP server on a loopback port that misbehaves on purpose: it reads
// one request per connection and answers with the raw bytes a test gives for
// the requested path (or hangs, or hangs up), covering what a real server
// rarely does.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <atomic>
#include <thread>

namespace nervalo::testing {

class FaultServer final {
public:
    enum class Mode { Answer, AnswerThenClose, Hang, CloseAtOnce };
    struct Behaviour {
        Mode mode = Mode::Answer;
        QByteArray raw; // the full HTTP answer, headers included
    };

    FaultServer();
    ~FaultServer();
    int port() const { return port_; }
    // TCP connections accepted and requests read so far.
    int accepted() const { return accepted_; }
    int requests() const { return requests_; }
    // What to do for requests whose path ends with `suffix` ("/" for Open's GET).
    void on(const QString& suffix, Behaviour b) { behaviours_.insert(suffix, b); }
    // A well-formed answer with the given status, content type, extra headers and body.
    static QByteArray Http(int status, const QByteArray& contentType, const QByteArray& body,
                           const QByteArray& extraHeaders = {});

private:
    void serve();
    void handle(int fd);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::atomic<int> requests_{0};
    QMap<QString, Behaviour> behaviours_;
    std::thread thread_;
};

} // namespace nervalo::testing
