#pragma once
// Passwords are kept only as argon2id hashes in libsodium's self-describing
// string form ("$argon2id$v=19$m=…,t=…,p=…$salt$hash"): the parameters travel
// with the hash, so raising them later leaves existing hashes verifiable.
#include <QString>

namespace nervalo {

// A fresh salted argon2id hash of `password` (libsodium's interactive
// limits). Throws std::runtime_error when memory for the hash runs out.
QString HashPassword(const QString& password);

// True when `password` matches `hash`, compared in constant time. A stored
// value that is not an argon2id hash (empty, plain text) never matches.
bool VerifyPassword(const QString& hash, const QString& password);

// True when `stored` is an argon2id hash string.
bool IsPasswordHash(const QString& stored);

} // namespace nervalo
