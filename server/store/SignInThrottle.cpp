/*
 * Keeps failed sign-in counts in table girishata, one row per user name and one per client
 * address. The "user:" and "address:" prefixes stop a name and an address from sharing a row.
 * Count increments a row through an upsert, after first deleting it if it has sat idle for over a
 * day. Wait turns a row's count and age into seconds still to wait, using ThrottleDelaySeconds.
 * SignInWait returns the larger wait of the two rows.
 */
#include "SignInThrottle.h"
#include "Database.h"
#include <algorithm>
#include <cmath>

namespace nervalo {

namespace {
constexpr double kSecondsPerDay = 86400;

QString UserKey(const QString& name) {
    return QStringLiteral("user:") + name;
}
QString AddressKey(const QString& peer) {
    return QStringLiteral("address:") + peer;
}

// Seconds still to wait for counter `key`.
int Wait(const QString& key, int free, double now) {
    QSqlQuery q = Run(QStringLiteral("SELECT sayi, son FROM girishata WHERE anahtar = ?"), {key});
    if (!q.next())
        return 0;
    // The age is in seconds; a row older than a day imposes no wait.
    const double since = (now - q.value(1).toDouble()) * kSecondsPerDay;
    if (since > kSecondsPerDay)
        return 0;
    // For example, 6 failures with 4 free give a 4-second delay; 1.5 seconds later, 2.5 remain and
    // ceil makes that 3.
    const double left = ThrottleDelaySeconds(q.value(0).toInt(), free) - since;
    return left > 0 ? static_cast<int>(std::ceil(left)) : 0;
}

int Count(const QString& key, double now) {
    const QVariant last = RunScalar(QStringLiteral("SELECT son FROM girishata WHERE anahtar = ?"), {key});
    // Deleting the stale row first makes the upsert start again at 1.
    if (last.isValid() && (now - last.toDouble()) > 1.0)
        Run(QStringLiteral("DELETE FROM girishata WHERE anahtar = ?"), {key});
    Run(QStringLiteral("INSERT INTO girishata (anahtar, sayi, son) VALUES (?, 1, ?) "
                       "ON CONFLICT (anahtar) DO UPDATE SET sayi = girishata.sayi + 1, son = excluded.son"),
        {key, now});
    return RunScalar(QStringLiteral("SELECT sayi FROM girishata WHERE anahtar = ?"), {key}).toInt();
}
} // namespace

int ThrottleDelaySeconds(int failures, int free) {
    const int over = failures - free;
    if (over <= 0)
        return 0;
    // With 4 free, 9 failures give over 5 and a 32-second wait; 10 give over 6 and a lock of
    // kLockSeconds.
    if (over > kLockAfterDelays - 1)
        return kLockSeconds;
    return 1 << over;
}

int SignInWait(const QString& name, const QString& peer, double now) {
    return std::max(Wait(UserKey(name), kFreeUserFailures, now),
                    Wait(AddressKey(peer), kFreeAddressFailures, now));
}

int RecordSignInFailure(const QString& name, const QString& peer, double now) {
    WriteTransaction tx;
    const int failures = Count(UserKey(name), now);
    // The address count is raised too, but only the user's count is returned.
    Count(AddressKey(peer), now);
    tx.commit();
    return failures;
}

void RecordSignInSuccess(const QString& name) {
    WriteTransaction tx;
    Run(QStringLiteral("DELETE FROM girishata WHERE anahtar = ?"), {UserKey(name)});
    tx.commit();
}

} // namespace nervalo
