#pragma once
// The client's command line:
//   nervalo [--server [https://]HOST:PORT [--ca FILE]] [--workstation-id] [--help]
// NERVALO_SERVER gives the server address when --server is absent.
#include "common/Deployment.h"
#include <QStringList>

namespace nervalo {

struct CommandLine {
    Deployment deployment; // the built-in address unless overridden
    bool printWorkstationId = false;
    bool help = false;
    QString error; // set when the arguments cannot be used
    QString helpText;
};

// `arguments` includes the program name first, as QCoreApplication gives them.
CommandLine ParseCommandLine(const QStringList& arguments, const QString& serverEnvironment);

} // namespace nervalo
