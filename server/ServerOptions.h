#pragma once
// The command line of nervalo-server:
//   nervalo-server [--host ADDR] [--port N] [--database FILE] [--demo]
//                  [--demo-size N] [--demo-workstation ID]
//                  [--log-requests FILE] [--client-version N] [--list-methods] [--help]
#include <QString>
#include <optional>

namespace nervalo {

struct ServerOptions {
    QString host = QStringLiteral("127.0.0.1");
    int port = 9090; // 0: a free port
    QString database = QStringLiteral("nervalo.db");
    bool demo = false;
    int demoSize = 3000;
    QString demoWorkstation; // also bound to the demo user BAYI when not empty
    QString requestLog;      // empty: no request log
    int clientVersion = 1;
    bool listMethods = false;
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
