#pragma once
// The stored answers of data-changing calls, by their Idempotency-Key, so a
// call sent again answers as the first time without changing the data
// twice. Both functions run inside the caller's WriteTransaction, together
// with the change itself.
#include <QByteArray>
#include <optional>

namespace nervalo {

struct StoredAnswer {
    QByteArray method;
    QByteArray digest; // of the request body
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// The answer stored under `key`; nullopt when there is none.
std::optional<StoredAnswer> FindAnswer(const QByteArray& key);

// Stores `answer` under `key` dated `when`; at most once a minute also drops
// a batch of answers older than a day: a client retries within minutes, not
// days.
void StoreAnswer(const QByteArray& key, const StoredAnswer& answer, double when);

} // namespace nervalo
