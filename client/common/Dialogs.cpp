/*
 * Routes every modal run through an optional runner installed by SetDialogRunner, falling back to
 * exec().
 */
#include "Dialogs.h"

namespace nervalo {

namespace {
std::function<int(QDialog&)> g_runner;
}

int ExecDialog(QDialog& dialog) {
    return g_runner ? g_runner(dialog) : dialog.exec();
}

void SetDialogRunner(std::function<int(QDialog&)> runner) {
    g_runner = std::move(runner);
}

} // namespace nervalo
