/*
 * Hashes and checks passwords with libsodium's argon2id string form, initialising the library once
 * before the first use.
 */
#include "Passwords.h"
#include <sodium.h>
#include <stdexcept>

namespace nervalo {

namespace {
void InitSodium() {
    // The static runs sodium_init only on the first call; a failed result stays stored, so every
    // later call throws as well.
    static const int ready = sodium_init();
    if (ready < 0)
        throw std::runtime_error("libsodium cannot be initialised");
}
} // namespace

QString HashPassword(const QString& password) {
    InitSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    // libsodium writes NUL-terminated ASCII, which the Latin-1 conversion keeps byte for byte.
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString& hash, const QString& password) {
    // Checked before libsodium, so empty or plain-text stored values fail without any hashing
    // work.
    if (!IsPasswordHash(hash))
        return false;
    InitSodium();
    const QByteArray stored = hash.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

bool IsPasswordHash(const QString& stored) {
    return stored.startsWith(QLatin1String("$argon2id$")) && stored.size() < crypto_pwhash_STRBYTES;
}

} // namespace nervalo
