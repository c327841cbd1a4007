/*
 * Ends the process through an installed replacement, or by flushing every C stream and calling
 * _exit(0).
 */
#include "Process.h"
#include <cstdio>
#include <unistd.h>

namespace nervalo {

namespace {
std::function<void()> g_end;
}

void EndProcess() {
    if (g_end) {
        g_end();
        return;
    }
    // _exit runs no atexit handlers and no destructors, so stdio buffers are flushed first.
    std::fflush(nullptr);
    ::_exit(0);
}

void SetEndProcess(std::function<void()> end) {
    g_end = std::move(end);
}

} // namespace nervalo
