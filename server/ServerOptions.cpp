#include "ServerOptions.h"
#include <QCommandLineParser>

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
} // namespace

OptionsOutcome ParseServerOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Nervalo B2B application server"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Address to listen on (127.0.0.1)."),
                                  QStringLiteral("ADDR"));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port to listen on (9090; 0 = a free one)."),
                                  QStringLiteral("N"));
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("SQLite database file (nervalo.db)."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Fill an empty database with demo data."));
    const QCommandLineOption demoSize(QStringLiteral("demo-size"),
                                      QStringLiteral("Number of demo stock items (3000)."),
                                      QStringLiteral("N"));
    const QCommandLineOption demoWorkstation(
        QStringLiteral("demo-workstation"), QStringLiteral("Also bind workstation ID to the demo user BAYI."),
        QStringLiteral("ID"));
    const QCommandLineOption log(QStringLiteral("log-requests"),
                                 QStringLiteral("Append one JSON line per call to FILE."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption version(QStringLiteral("client-version"),
                                     QStringLiteral("Client version the login record asks for (1)."),
                                     QStringLiteral("N"));
    const QCommandLineOption list(QStringLiteral("list-methods"),
                                  QStringLiteral("Print every remote method's signature and exit."));
    parser.addOptions({help, host, port, database, demo, demoSize, demoWorkstation, log, version, list});

    if (!parser.parse(arguments))
        return Fail(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return Fail(QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().constFirst()));
    if (parser.isSet(help))
        return {std::nullopt, 0, parser.helpText()};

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
    o.requestLog = parser.value(log);
    if (parser.isSet(version)) {
        const auto n = Bounded(parser.value(version), 1, 1000000);
        if (!n)
            return Fail(QStringLiteral("--client-version needs a positive number"));
        o.clientVersion = *n;
    }
    o.listMethods = parser.isSet(list);
    return {o, 0, QString()};
}

} // namespace nervalo
