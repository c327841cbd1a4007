// nervalo-server: the application server of the Nervalo B2B client.
#include "ServerOptions.h"
#include "catalogue/Catalogue.h"
#include "demo/DemoData.h"
#include "http/HttpServer.h"
#include "http/RequestLog.h"
#include "http/Router.h"
#include "methods/Handlers.h"
#include "operator/Operator.h"
#include "platform/RuntimeDir.h"
#include "store/Checkpointer.h"
#include "store/Database.h"
#include "store/Schema.h"
#include <QGuiApplication>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

namespace {

void Print(FILE* to, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

int Fail(const QString& message) {
    Print(stderr, QStringLiteral("nervalo-server: %1\n").arg(message));
    return 1;
}

// Prepares the database of the main thread's connection: schema, demo data,
// the extra demo workstation.
void PrepareDatabase(const nervalo::ServerOptions& o) {
    nervalo::SetDatabase(o.database);
    nervalo::EnsureSchema();
    if (o.demo)
        nervalo::FillDemoData(o.demoSize);
    if (!o.demoWorkstation.isEmpty())
        nervalo::BindDemoWorkstation(o.demoWorkstation);
}

// An operator command's output line.
QString RunCommand(const nervalo::ServerOptions& o) {
    switch (o.command) {
    case nervalo::Command::AddUser:
        return nervalo::AddUser(o.newUser) + QLatin1Char('\n');
    case nervalo::Command::BindWorkstation:
        return nervalo::BindWorkstation(o.workstation, o.userName) + QLatin1Char('\n');
    case nervalo::Command::SetPassword:
        return nervalo::SetPassword(o.userName, o.password) + QLatin1Char('\n');
    case nervalo::Command::ApplyPasswordRequest:
        return nervalo::ApplyPasswordRequest(o.requestNumber) + QLatin1Char('\n');
    case nervalo::Command::RevokeSessions:
        return nervalo::RevokeUserSessions(o.userName) + QLatin1Char('\n');
    case nervalo::Command::ListRequests:
        return nervalo::ListRequests();
    default:
        return nervalo::ListUsers();
    }
}

sigset_t StopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

int Serve(const nervalo::ServerOptions& o) {
    nervalo::RequestLog log;
    if (!o.requestLog.isEmpty() && !log.open(o.requestLog))
        return Fail(QStringLiteral("cannot open the request log %1: %2").arg(o.requestLog, log.error()));
    const double idleDays = o.sessionIdleSeconds / 86400.0;
    nervalo::Dispatcher dispatcher(idleDays);
    nervalo::RegisterMethods(dispatcher, {o.clientVersion, o.orderDelayMs, idleDays});
    nervalo::RouterSettings routing;
    routing.installer = o.installer;
    routing.version = QStringLiteral(NERVALO_VERSION);
    const nervalo::Router router(dispatcher, o.requestLog.isEmpty() ? nullptr : &log, routing);
    const nervalo::Checkpointer checkpoints;
    nervalo::HttpServer http(router);
    const int port = http.bind(o.host.toStdString(), o.port);
    if (port < 0)
        return Fail(QStringLiteral("cannot listen on %1:%2").arg(o.host).arg(o.port));

    // SIGTERM and SIGINT are blocked in every thread (main() blocks them
    // before any thread exists; the mask is inherited) and taken by this one
    // thread, which stops the server outside any signal handler.
    const sigset_t stopSignals = StopSignals();
    std::thread waiter([&] {
        int received = 0;
        sigwait(&stopSignals, &received);
        http.stop();
    });

    Print(stdout, QStringLiteral("nervalo-server listening on http://%1:%2/\n").arg(o.host).arg(port));
    const bool served = http.run();
    pthread_kill(waiter.native_handle(), SIGTERM); // wakes the waiter when run() ended on its own
    waiter.join();
    return served ? 0 : Fail(QStringLiteral("serving stopped with an error"));
}

} // namespace

int main(int argc, char* argv[]) {
    // Before any thread starts (the GUI application below starts some): a
    // stop signal must never reach a thread that would die of it.
    const sigset_t stopSignals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Fonts for PDFs and pictures need a GUI application; a server has no
    // display, so it renders offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    nervalo::EnsurePrivateRuntimeDir();
    QGuiApplication app(argc, argv);
    const nervalo::OptionsOutcome parsed = nervalo::ParseServerOptions(QGuiApplication::arguments());
    if (!parsed.options) {
        Print(parsed.exitCode == 0 ? stdout : stderr,
              parsed.exitCode == 0 ? parsed.message
                                   : QStringLiteral("nervalo-server: %1\n").arg(parsed.message));
        return parsed.exitCode;
    }
    const nervalo::ServerOptions& o = *parsed.options;
    if (o.command == nervalo::Command::ListMethods) {
        for (const nervalo::MethodSpec& m : nervalo::Methods())
            Print(stdout, m.signature() + QLatin1Char('\n'));
        return 0;
    }
    QString output;
    try {
        PrepareDatabase(o);
        if (o.command != nervalo::Command::Serve)
            output = RunCommand(o);
    } catch (const std::exception& e) {
        nervalo::CloseThreadConnection();
        return Fail(QString::fromStdString(e.what()));
    }
    nervalo::CloseThreadConnection();
    if (o.command != nervalo::Command::Serve) {
        Print(stdout, output);
        return 0;
    }
    return Serve(o);
}
