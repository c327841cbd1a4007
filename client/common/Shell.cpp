/*
 * Supplies the desktop's Shell, and TheShell answers an installed replacement or that
 * function-local DesktopShell. open goes through QUrl::fromUserInput, so plain file paths and bare
 * host names are accepted as well as full addresses.
 */
#include "Shell.h"
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace nervalo {

namespace {
class DesktopShell final : public Shell {
public:
    bool open(const QString& target) override {
        return QDesktopServices::openUrl(QUrl::fromUserInput(target));
    }
    bool start(const QString& program, const QStringList& arguments) override {
        return QProcess::startDetached(program, arguments);
    }
};

Shell* g_shell = nullptr;
} // namespace

Shell& TheShell() {
    static DesktopShell real;
    return g_shell ? *g_shell : real;
}

void SetShell(Shell* shell) {
    g_shell = shell;
}

} // namespace nervalo
