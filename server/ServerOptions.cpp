#include "ServerOptions.h"
#include <QCommandLineParser>
#include <limits>

namespace nervalo {

namespace {
// `value` as an integer within lo…hi, or nullopt.
std::optional<int> Bounded(const QString& value, int lo, int hi) {
    bool ok = false;
    const int n = value.toInt(&ok);
    if (!ok || n < lo || n > hi)
        return std::nullopt;
    return n;
}

OptionsOutcome Fail(const QString& message) {
    return {std::nullopt, 2, message};
}

QCommandLineOption Option(const char* name, const char* help, const char* value = nullptr) {
    return value ? QCommandLineOption(QLatin1String(name), QString::fromUtf8(help), QLatin1String(value))
                 : QCommandLineOption(QLatin1String(name), QString::fromUtf8(help));
}
} // namespace

OptionsOutcome ParseServerOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Nervalo B2B application server.\n"
        "Without a command it serves the remote methods and the web pages over HTTP.\n"
        "Operator commands (--add-user, --set-password, --bind-workstation, --list-users, --list-requests,\n"
        "--apply-password-request, --revoke-sessions) change or show the database and exit.\n"
        "A PostgreSQL database is named by a URL:\n"
        "  --database postgresql://USER[:PASSWORD]@HOST[:PORT]/DATABASE[?schema=NAME]"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const auto host = Option("host", "Address to listen on (127.0.0.1).", "ADDR");
    const auto port = Option("port", "Port to listen on (9090; 0 = a free one).", "N");
    // Qt wraps option texts at a fixed width and cuts a longer word: the URL
    // form is spelled out whole in the description above.
    const auto database =
        Option("database", "SQLite database file (nervalo.db), or a PostgreSQL URL (see above).", "FILE|URL");
    const auto demo = Option("demo", "Fill an empty database with demo data.");
    const auto demoSize = Option("demo-size", "Number of demo stock items (3000).", "N");
    const auto demoWorkstation =
        Option("demo-workstation", "Also bind workstation ID to the demo user BAYI.", "ID");
    const auto installer = Option("installer", "Serve FILE as /exe/TelvarTicaretSetup.exe.", "FILE");
    const auto log = Option("log-requests", "Append one JSON line per call to FILE.", "FILE");
    const auto version = Option("client-version", "Client version the login record asks for (1).", "N");
    const auto list = Option("list-methods", "Print every remote method's signature and exit.");
    const auto addUser =
        Option("add-user", "Create the user NAME (with --password and --user-type).", "NAME");
    const auto password = Option("password", "The password of --add-user or --set-password.", "P");
    const auto setPassword = Option("set-password", "Give the user NAME the password of --password.", "NAME");
    const auto listRequests =
        Option("list-requests", "Print the request mails (without passwords) and exit.");
    const auto applyRequest =
        Option("apply-password-request", "Give the user of password-change request ID its password.", "ID");
    const auto revoke = Option("revoke-sessions", "End every session of the user NAME.", "NAME");
    const auto sessionIdle =
        Option("session-idle-minutes", "A session unused this long ends (960, a working day and more).", "N");
    const auto userType = Option("user-type", "1 representative, 2 manager, 3 or 4 dealer (3).", "N");
    const auto account = Option("account", "The dealer's current account code, e.g. 120.01.001.", "CODE");
    const auto representative = Option("representative", "A staff user's representative number.", "N");
    const auto inactive = Option("inactive", "Create the user disabled.");
    const auto bind = Option("bind-workstation", "Bind workstation ID to the user named by --user.", "ID");
    const auto user = Option("user", "The user of --bind-workstation.", "NAME");
    const auto listUsers = Option("list-users", "Print the users with their workstations and exit.");
    QCommandLineOption delay(QStringLiteral("test-delay-ms-in"), QStringLiteral("Test hook."),
                             QStringLiteral("METHOD=MS"));
    delay.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions(
        {help,     host,       port, database,  demo,     demoSize,    demoWorkstation, installer,
         log,      version,    list, addUser,   password, userType,    account,         representative,
         inactive, bind,       user, listUsers, delay,    setPassword, listRequests,    applyRequest,
         revoke,   sessionIdle});

    if (!parser.parse(arguments))
        return Fail(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return Fail(QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().constFirst()));
    if (parser.isSet(help)) {
        // The program's name, not the path it was started by.
        const QString qtHelp = parser.helpText();
        return {std::nullopt, 0,
                QStringLiteral("Usage: nervalo-server [options]") +
                    qtHelp.mid(qtHelp.indexOf(QLatin1Char('\n')))};
    }

    ServerOptions o;
    if (parser.isSet(host))
        o.host = parser.value(host);
    if (parser.isSet(port)) {
        const auto n = Bounded(parser.value(port), 0, 65535);
        if (!n)
            return Fail(QStringLiteral("--port needs a number from 0 to 65535"));
        o.port = *n;
    }
    if (parser.isSet(database))
        o.database = parser.value(database);
    o.demo = parser.isSet(demo);
    if (parser.isSet(demoSize)) {
        const auto n = Bounded(parser.value(demoSize), 1, 10000000);
        if (!n)
            return Fail(QStringLiteral("--demo-size needs a number from 1 to 10000000"));
        o.demoSize = *n;
    }
    o.demoWorkstation = parser.value(demoWorkstation);
    if (parser.isSet(demoWorkstation) && o.demoWorkstation.trimmed().isEmpty())
        return Fail(QStringLiteral("--demo-workstation needs an identifier"));
    o.installer = parser.value(installer);
    o.requestLog = parser.value(log);
    if (parser.isSet(version)) {
        const auto n = Bounded(parser.value(version), 1, 1000000);
        if (!n)
            return Fail(QStringLiteral("--client-version needs a positive number"));
        o.clientVersion = *n;
    }
    if (parser.isSet(delay)) {
        const QStringList parts = parser.value(delay).split(QLatin1Char('='));
        const auto ms = parts.size() == 2 ? Bounded(parts[1], 1, 600000) : std::nullopt;
        if (parts.value(0) != QLatin1String("SiparisKaydet") || !ms)
            return Fail(QStringLiteral("--test-delay-ms-in takes SiparisKaydet=MS"));
        o.orderDelayMs = *ms;
    }

    if (parser.isSet(sessionIdle)) {
        const auto n = Bounded(parser.value(sessionIdle), 1, 60 * 24 * 366);
        if (!n)
            return Fail(QStringLiteral("--session-idle-minutes needs a positive number of minutes"));
        o.sessionIdleSeconds = *n * 60;
    }

    const int commands = int(parser.isSet(list)) + int(parser.isSet(addUser)) + int(parser.isSet(bind)) +
                         int(parser.isSet(listUsers)) + int(parser.isSet(setPassword)) +
                         int(parser.isSet(listRequests)) + int(parser.isSet(applyRequest)) +
                         int(parser.isSet(revoke));
    if (commands > 1)
        return Fail(
            QStringLiteral("give one of --list-methods, --add-user, --set-password, --bind-workstation, "
                           "--list-users, --list-requests, --apply-password-request, --revoke-sessions"));
    if (parser.isSet(list))
        o.command = Command::ListMethods;
    if (parser.isSet(listUsers))
        o.command = Command::ListUsers;
    if (parser.isSet(addUser)) {
        o.command = Command::AddUser;
        o.newUser.name = parser.value(addUser).trimmed();
        o.newUser.password = parser.value(password);
        if (o.newUser.name.isEmpty())
            return Fail(QStringLiteral("--add-user needs a user name"));
        if (o.newUser.password.isEmpty())
            return Fail(QStringLiteral("--add-user needs --password"));
        if (parser.isSet(userType)) {
            const auto n = Bounded(parser.value(userType), 1, 4);
            if (!n)
                return Fail(QStringLiteral("--user-type needs 1, 2, 3 or 4"));
            o.newUser.type = *n;
        }
        o.newUser.accountCode = parser.value(account).trimmed();
        if (parser.isSet(representative)) {
            const auto n = Bounded(parser.value(representative), 1, 1000000);
            if (!n)
                return Fail(QStringLiteral("--representative needs a representative number"));
            o.newUser.representative = *n;
        }
        o.newUser.active = !parser.isSet(inactive);
    }
    if (parser.isSet(bind)) {
        o.command = Command::BindWorkstation;
        o.workstation = parser.value(bind).trimmed();
        o.userName = parser.value(user).trimmed();
        if (o.workstation.isEmpty() || o.userName.isEmpty())
            return Fail(QStringLiteral("--bind-workstation needs an identifier and --user NAME"));
    }
    if (parser.isSet(setPassword)) {
        o.command = Command::SetPassword;
        o.userName = parser.value(setPassword).trimmed();
        o.password = parser.value(password);
        if (o.userName.isEmpty() || o.password.isEmpty())
            return Fail(QStringLiteral("--set-password needs a user name and --password"));
    }
    if (parser.isSet(listRequests))
        o.command = Command::ListRequests;
    if (parser.isSet(applyRequest)) {
        o.command = Command::ApplyPasswordRequest;
        const auto n = Bounded(parser.value(applyRequest), 1, std::numeric_limits<int>::max());
        if (!n)
            return Fail(QStringLiteral("--apply-password-request needs a request number"));
        o.requestNumber = *n;
    }
    if (parser.isSet(revoke)) {
        o.command = Command::RevokeSessions;
        o.userName = parser.value(revoke).trimmed();
        if (o.userName.isEmpty())
            return Fail(QStringLiteral("--revoke-sessions needs a user name"));
    }
    return {o, 0, QString()};
}

} // namespace nervalo
