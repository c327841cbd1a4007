#pragma once
// Runs the real nervalo-server ($NERVALO_SERVER_BINARY) for a test: a free
// loopback port, a fresh database in a temporary folder, demo data. The
// process is ended by stop() or the destructor, and also dies with the test
// process (PR_SET_PDEATHSIG), so no server is ever left behind.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace nervalo {

class TestServer final {
public:
    TestServer() = default;
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Starts `$NERVALO_SERVER_BINARY --port 0 --database <temp>/t.db --demo
    // <extraArgs>` and waits up to 20 s for its "listening on" line. False
    // (with the reason and the server's output as a test warning) when the
    // binary is missing, exits or does not answer in time.
    bool start(const QStringList& extraArgs = {});

    int port() const { return port_; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    // "http://127.0.0.1:<port>" + path (path starts with "/").
    QString url(const QString& path) const;
    QString databasePath() const;
    // The temporary folder of this run (holds the database), for other files
    // a test wants to hand to the server.
    QString folder() const;
    // What the server wrote to stderr so far.
    QByteArray errorOutput();

    // Ends the server (SIGTERM, then SIGKILL after 5 s); returns its exit
    // code, or -1 when it was not running or had to be killed.
    int stop();

private:
    std::unique_ptr<QTemporaryDir> dir_ = std::make_unique<QTemporaryDir>();
    std::unique_ptr<QProcess> process_;
    QByteArray stderr_;
    int port_ = 0;
};

} // namespace nervalo
