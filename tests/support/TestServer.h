#pragma once
// Runs the real nervalo-server ($NERVALO_SERVER_BINARY) for a test: a free
// loopback port, a fresh database in a temporary folder, demo data. The
// process is ended by stop() or the destructor, and also dies with the test
// process (PR_SET_PDEATHSIG), so no server is ever left behind.
//
// With NERVALO_TEST_BACKEND=postgresql the database is instead a fresh
// schema of its own in the PostgreSQL database named by NERVALO_TEST_PG
// (postgresql://USER[:PASSWORD]@HOST[:PORT]/DATABASE); schemas are left
// behind for the test cluster to drop.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace nervalo {

// A demo user of the server's demo data (every password is "1234").
struct DemoUser {
    QString workstation; // "DEMO-" + name
    QString name;
    QString password;
};

// The demo user a test acting as user type `type` for account `carino`
// signs in as: the representative (type 1), the manager (type 2), the
// dealer BAYI (account 1) or BAYI4 (account 2); the manager, who reaches
// every account, for a dealer account without a demo user.
DemoUser DemoUserFor(int carino, int type);

class TestServer final {
public:
    TestServer() = default;
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // What this run lacks to have a server: PostgreSQL was asked for without
    // NERVALO_TEST_PG. Empty when it has all; else tests pass the text to
    // NERVALO_SKIP_MISSING (support/Missing.h).
    static QString unavailableReason();

    // Starts `$NERVALO_SERVER_BINARY --port 0 --database <database()> --demo
    // <extraArgs>` and waits up to 60 s for its "listening on" line. False
    // (with the reason and the server's output as a test warning) when the
    // binary is missing, exits or does not answer in time.
    bool start(const QStringList& extraArgs = {});

    int port() const { return port_; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    // "http://127.0.0.1:<port>" + path (path starts with "/").
    QString url(const QString& path) const;
    QString databasePath() const;
    // What the server is given as --database: databasePath(), or the
    // PostgreSQL URL with this server's own schema.
    QString database() const;
    // The temporary folder of this run (holds the database), for other files
    // a test wants to hand to the server.
    QString folder() const;
    // What the server wrote to stderr so far.
    QByteArray errorOutput();
    // Waits up to `timeoutMs` for the server to write `text` to stderr; true
    // when it has (also when it had before the call).
    bool waitForErrorOutput(const QByteArray& text, int timeoutMs = 30000);

    // Ends the server (SIGTERM, then SIGKILL after 5 s); returns its exit
    // code, or -1 when it was not running or had to be killed.
    int stop();
    // Kills the server at once (SIGKILL), as a crash would; true when it was
    // running. The database stays for the next start().
    bool kill();

private:
    std::unique_ptr<QTemporaryDir> dir_ = std::make_unique<QTemporaryDir>();
    std::unique_ptr<QProcess> process_;
    QByteArray stderr_;
    QString schema_; // the PostgreSQL schema of this fixture
    int port_ = 0;
};

} // namespace nervalo
