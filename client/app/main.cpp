// Program entry: the command line, the style "Zircon", the main window with
// its sign-in, then the message loop under the application's error policy.
#include "app/CommandLine.h"
#include "app/TForm1.h"
#include "app/ZirconStyle.h"
#include "common/ErrorBox.h"
#include "common/Identity.h"
#include "common/Locale.h"
#include "platform/RuntimeDir.h"
#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[]) {
    using namespace nervalo;
    // Chromium refuses to run its sandbox as root; the embedded request form needs it off then.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The command line is read before any display is needed, so
    // --workstation-id works on a machine without one.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine options = ParseCommandLine(arguments, qEnvironmentVariable("NERVALO_SERVER"));
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "nervalo: %s\n", qPrintable(options.error));
        return 2;
    }
    if (options.help) {
        std::fputs(qPrintable(options.helpText), stdout);
        return 0;
    }
    if (options.printWorkstationId) {
        std::printf("%s\n", qPrintable(BilgisayarIdAl()));
        return 0;
    }
    EnsurePrivateRuntimeDir();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // An exception leaving an event handler is shown, and the program goes on.
    GuardedApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("nervalo"));
    Q_INIT_RESOURCE(nervalo);
    ApplyLocale(app);
    SetDeployment(options.deployment);

    ApplyZircon(app);
    TForm1 window;
    if (!window.FormCreate())
        return 0;
    // Without a window manager (a bare X server, a kiosk) nobody maximises:
    // the window takes the screen's work area itself first.
    if (const QScreen* screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return QApplication::exec();
}
