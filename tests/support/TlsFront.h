#pragma once
// nginx terminating TLS on a free loopback port in front of a test server,
// with a certificate for 127.0.0.1 signed by an authority made for the run
// ("own-ca.pem"; a second, unrelated authority "other-ca.pem" is made too,
// for tests that must see a server refused). nginx is stopped by stop() or
// the destructor.
#include <QString>
#include <QTemporaryDir>

namespace nervalo::testing {

class TlsFront final {
public:
    TlsFront() = default;
    ~TlsFront();
    TlsFront(const TlsFront&) = delete;
    TlsFront& operator=(const TlsFront&) = delete;

    // Why this machine cannot run one (nginx or openssl missing); empty when it can.
    static QString unavailableReason();

    // Makes the authorities and the certificate and starts nginx proxying to
    // 127.0.0.1:upstreamPort. False (with the reason as a test warning) when
    // a step fails.
    bool start(int upstreamPort);
    void stop();

    int port() const { return port_; }
    // A file of the run's folder: "own-ca.pem", "other-ca.pem", "server.pem".
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    bool startNginx(int upstreamPort);
    QTemporaryDir dir_;
    int port_ = 0;
    bool running_ = false;
};

} // namespace nervalo::testing
