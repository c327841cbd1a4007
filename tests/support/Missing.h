#pragma once
// What a test does when something outside the program it needs is missing here (PostgreSQL, a tool to
// read a written file back): NERVALO_SKIP_MISSING(what) skips the current test function with a message
// that CTest recognises (nervalo_add_test's NEEDS), so ctest reports the test as skipped instead of
// passed. With CI=true the same lack fails instead: CI must run everything.
#include <QString>
#include <QtTest>

namespace nervalo::testing {

inline bool CiRunsEverything() {
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

} // namespace nervalo::testing

#define NERVALO_SKIP_MISSING(what)                                                                           \
    do {                                                                                                     \
        const QString nervaloMissing = (what);                                                               \
        if (::nervalo::testing::CiRunsEverything())                                                          \
            QFAIL(qPrintable(QStringLiteral("required in CI but missing: ") + nervaloMissing));              \
        QSKIP(qPrintable(QStringLiteral("missing dependency: ") + nervaloMissing));                          \
    } while (false)
