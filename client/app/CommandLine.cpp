/*
 * Turns the program arguments and the NERVALO_SERVER value into a CommandLine. Qt's parser handles
 * the syntax, and the checks here cover the address and the CA file. The first problem found sets
 * `error` and returns at once, leaving the later fields at their defaults. helpText is filled
 * before parsing, so it is always present.
 */
#include "CommandLine.h"
#include <QCommandLineParser>
#include <QFileInfo>

namespace nervalo {

CommandLine ParseCommandLine(const QStringList& arguments, const QString& serverEnvironment) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Nervalo B2B ordering client"));
    // Help is declared as an ordinary option, so parsing only records it in `help` and the caller
    // decides what to print.
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption server(QStringLiteral("server"),
                                    QStringLiteral("Application server address (default %1:%2, or "
                                                   "$NERVALO_SERVER).")
                                        .arg(Deployment().host)
                                        .arg(Deployment().port),
                                    QStringLiteral("[https://]HOST:PORT"));
    const QCommandLineOption ca(QStringLiteral("ca"),
                                QStringLiteral("Trust the certificate authorities in this PEM file instead "
                                               "of the system's (https only)."),
                                QStringLiteral("FILE"));
    const QCommandLineOption id(QStringLiteral("workstation-id"),
                                QStringLiteral("Print this machine's workstation identifier and exit."));
    parser.addOptions({help, server, ca, id});

    CommandLine out;
    // Parsed before the application object exists, when Qt cannot name the
    // program itself ("Usage: <executable_name>"): the usage line names it.
    const QString qtHelp = parser.helpText();
    // Qt's own first line is cut off at its first newline, and everything after it (options and
    // descriptions) is kept behind the new usage line.
    out.helpText = QStringLiteral("Usage: nervalo [options]") + qtHelp.mid(qtHelp.indexOf(QLatin1Char('\n')));
    // Errors come before `help`: "--help --bogus" returns an error with `help` still false.
    if (!parser.parse(arguments)) {
        out.error = parser.errorText();
        return out;
    }
    if (!parser.positionalArguments().isEmpty()) {
        out.error = QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().constFirst());
        return out;
    }
    out.help = parser.isSet(help);
    out.printWorkstationId = parser.isSet(id);
    const bool fromOption = parser.isSet(server);
    // --server wins over the environment value. If both are empty, the built-in deployment stays.
    const QString address = fromOption ? parser.value(server) : serverEnvironment;
    if (!address.isEmpty()) {
        const auto parsed = ParseServerAddress(address);
        if (!parsed) {
            // The message names the source of the bad address, so the user knows whether to fix
            // the option or the variable.
            out.error =
                QStringLiteral("%1 needs [https://]HOST:PORT, not \"%2\"")
                    .arg(fromOption ? QStringLiteral("--server") : QStringLiteral("NERVALO_SERVER"), address);
            return out;
        }
        out.deployment = *parsed;
    }
    if (parser.isSet(ca)) {
        const QString file = parser.value(ca);
        // This check runs after the address, so "--ca" is accepted with an https address from the
        // option, the environment or the built-in deployment.
        if (!out.deployment.https) {
            out.error = QStringLiteral("--ca needs an https:// server address");
            return out;
        }
        if (!QFileInfo(file).isReadable()) {
            out.error = QStringLiteral("--ca: cannot read \"%1\"").arg(file);
            return out;
        }
        // The file is stored as an absolute path, so it does not depend on the working directory
        // later.
        out.deployment.caFile = QFileInfo(file).absoluteFilePath();
    }
    return out;
}

} // namespace nervalo
