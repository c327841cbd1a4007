#include "IdempotencyStore.h"
#include "Database.h"
#include <atomic>

namespace nervalo {

namespace {
// Expired answers go at most once a minute, a bounded batch at a time: a
// sweep on every write made each write pay for the whole table. An answer
// may so outlive its day by a minute, which only means a late retry still
// gets it.
constexpr double kSweepEvery = 1.0 / 1440; // a minute, in days
constexpr int kSweepBatch = 1000;
std::atomic<double> g_nextSweep{0};

void SweepExpired(double when) {
    double due = g_nextSweep.load();
    if (when < due || !g_nextSweep.compare_exchange_strong(due, when + kSweepEvery))
        return;
    RunUpdate(QStringLiteral("DELETE FROM istekanahtar WHERE anahtar IN (SELECT anahtar FROM istekanahtar "
                             "WHERE zaman < ? ORDER BY zaman LIMIT %1)")
                  .arg(kSweepBatch),
              {when - 1.0});
}
} // namespace

std::optional<StoredAnswer> FindAnswer(const QByteArray& key) {
    Prepared statement(
        QStringLiteral("SELECT metod, ozet, durum, icerikturu, govde FROM istekanahtar WHERE anahtar = ?"));
    QSqlQuery& q = statement.run({QString::fromLatin1(key)});
    if (!q.next())
        return std::nullopt;
    return StoredAnswer{q.value(0).toString().toLatin1(), q.value(1).toString().toLatin1(),
                        q.value(2).toInt(), q.value(3).toString().toLatin1(), q.value(4).toByteArray()};
}

void StoreAnswer(const QByteArray& key, const StoredAnswer& a, double when) {
    SweepExpired(when);
    RunUpdate(
        QStringLiteral("INSERT INTO istekanahtar (anahtar, metod, ozet, durum, icerikturu, govde, zaman) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {QString::fromLatin1(key), QString::fromLatin1(a.method), QString::fromLatin1(a.digest), a.status,
         QString::fromLatin1(a.contentType), a.body, when});
}

} // namespace nervalo
