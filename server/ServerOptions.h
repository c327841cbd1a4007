#pragma once
// The command line of nervalo-server:
//   nervalo-server [--host ADDR] [--port N] [--database FILE|URL] [--demo]
//                  [--demo-size N] [--demo-workstation ID] [--installer FILE]
//                  [--log-requests FILE] [--client-version N]
//   nervalo-server --list-methods | --help
//   nervalo-server [--database …] --add-user NAME --password P --user-type 1…4
//                  [--account CODE] [--representative N] [--inactive]
//   nervalo-server [--database …] --bind-workstation ID --user NAME
//   nervalo-server [--database …] --list-users
//   nervalo-server [--database …] --set-password NAME --password P
//   nervalo-server [--database …] --list-requests | --apply-password-request ID
//   nervalo-server [--database …] --revoke-sessions NAME
// The operator commands change the database and exit without serving.
#include <QString>
#include <optional>

namespace nervalo {

enum class Command {
    Serve,
    ListMethods,
    AddUser,
    BindWorkstation,
    ListUsers,
    SetPassword,
    ListRequests,
    ApplyPasswordRequest,
    RevokeSessions
};

struct NewUser {
    QString name;
    QString password;
    int type = 3;
    QString accountCode;    // the dealer's current account (types 3 and 4)
    int representative = 0; // a representative's own number (staff)
    bool active = true;
};

struct ServerOptions {
    Command command = Command::Serve;
    QString host = QStringLiteral("127.0.0.1");
    int port = 9090;                                 // 0: a free port
    QString database = QStringLiteral("nervalo.db"); // a SQLite file or a postgresql:// URL
    bool demo = false;
    int demoSize = 3000;
    QString demoWorkstation; // also bound to the demo user BAYI when not empty
    QString requestLog;      // empty: no request log
    QString installer;       // served as /exe/TelvarTicaretSetup.exe; empty: none
    int clientVersion = 1;
    int orderDelayMs = 0; // hidden test option: SiparisKaydet sleeps inside its transaction
    // A session unused this long ends: a working day and the evening after it.
    int sessionIdleSeconds = 16 * 3600;
    NewUser newUser;       // --add-user
    QString workstation;   // --bind-workstation
    QString userName;      // --user, --set-password, --revoke-sessions
    QString password;      // --set-password
    int requestNumber = 0; // --apply-password-request
};

struct OptionsOutcome {
    std::optional<ServerOptions> options; // empty: exit with `exitCode` after printing `message`
    int exitCode = 0;
    QString message; // help text (exit 0) or the error (exit 2)
};

// Parses `arguments` (arguments[0] is the program). --help gives the usage
// text with exit code 0; an unknown option or a bad value gives a message
// naming it and exit code 2.
OptionsOutcome ParseServerOptions(const QStringList& arguments);

} // namespace nervalo
