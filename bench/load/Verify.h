#pragma once
// Checks a load run against the database the servers wrote: every
// acknowledged order stored exactly once, and not a cart line lost or
// doubled (what was in the carts before plus what was added equals what is
// in the carts now plus what the run's orders hold).
#include <QString>
#include <QStringList>
#include <cstdint>

namespace bench {

struct Ledger {
    std::int64_t cartQuantity = 0;
    QString error; // the database could not be read
};

struct Verdict {
    int lost = 0;                 // acknowledged, not stored
    int duplicated = 0;           // stored more than once
    int unacknowledgedStored = 0; // no answer reached the dealer, yet stored once (allowed)
    std::int64_t quantityBefore = 0, quantityAdded = 0, quantityNow = 0, quantityOrdered = 0;
    QString error;
    bool linesBalance() const { return quantityBefore + quantityAdded == quantityNow + quantityOrdered; }
};

// `database`: a SQLite file, or postgresql://USER:PASSWORD@HOST:PORT/DB[?schema=NAME].
Ledger ReadLedger(const QString& database);
Verdict Verify(const QString& database, const QString& runId, const QStringList& acknowledged,
               const QStringList& attempted, std::int64_t before, std::int64_t added);

} // namespace bench
