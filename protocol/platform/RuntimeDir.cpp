/*
 * Makes sure XDG_RUNTIME_DIR names a folder that only this user owns and can enter. It tries a
 * fixed per-user folder first and falls back to a mkdtemp folder.
 */
#include "platform/RuntimeDir.h"
#include <QByteArray>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace nervalo {

namespace {
// A real folder (not a link) of this user that nobody else may enter.
bool IsPrivateFolder(const QByteArray& path) {
    // lstat does not follow links, so a symbolic link fails the S_ISDIR test.
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 0777) == 0700;
}
} // namespace

bool EnsurePrivateRuntimeDir() {
    // A value that is already set is kept as it is.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return true;
    const QByteArray base = "/tmp/nervalo-runtime-" + QByteArray::number(::geteuid());
    QByteArray path = base;
    // An existing folder is accepted here but must still pass the check below, since someone else
    // may own it.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    if (!IsPrivateFolder(path)) {
        QByteArray pattern = base + "-XXXXXX";
        // mkdtemp replaces the XXXXXX in pattern in place and creates the folder with mode 0700.
        if (!::mkdtemp(pattern.data()))
            return false;
        path = pattern;
    }
    return qputenv("XDG_RUNTIME_DIR", path);
}

} // namespace nervalo
