/*
 * Issues, looks up and ends sessions whose rows live in table oturum, with times kept as day
 * counts. OpenSession makes a random token, stores only its SHA-256 hex digest and hands the token
 * back to the client. FindSession hashes the presented token to find the row, and counts the
 * session only while both the user and any linked account are active. It deletes a session idle
 * past the limit and refreshes the last-use time only once kTouchEvery has passed. RevokeSessions
 * counts and then deletes a user's rows inside one write transaction.
 */
#include "Sessions.h"
#include "Database.h"
#include <QCryptographicHash>
#include <sodium.h>
#include <stdexcept>

namespace nervalo {

namespace {
// Marking a session used costs a write; within this many days it is skipped.
constexpr double kTouchEvery = 5.0 / (24 * 60);

QString Digest(const QByteArray& token) {
    return QString::fromLatin1(QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex());
}

bool WellFormed(const QByteArray& token) {
    if (token.size() != 64)
        return false;
    for (const char c : token)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}
} // namespace

QByteArray OpenSession(const Session& s, double now, double idleDays) {
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot be initialised");
    unsigned char random[32];
    randombytes_buf(random, sizeof random);
    // 32 random bytes become 64 lower-case hex digits, which is exactly the form WellFormed
    // accepts.
    const QByteArray token = QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex();
    sodium_memzero(random, sizeof random);
    WriteTransaction tx;
    // Stale sessions are purged in the same transaction as the insert, so the table is trimmed
    // whenever anyone signs in.
    Run(QStringLiteral("DELETE FROM oturum WHERE sonkullanim < ?"), {now - idleDays});
    Run(QStringLiteral("INSERT INTO oturum (anahtar, kullanici, musteritipi, bilgisayarid, carino, acilis, "
                       "sonkullanim) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {Digest(token), s.user, s.type, s.workstation, s.carino, now, now});
    tx.commit();
    return token;
}

std::optional<Session> FindSession(const QByteArray& token, double now, double idleDays) {
    // Anything other than 64 lower-case hex digits, upper-case hex included, is rejected before
    // any hashing or query.
    if (!WellFormed(token))
        return std::nullopt;
    const QString key = Digest(token);
    Session s;
    double lastUsed = 0;
    {
        // Every call reads its session: a kept statement, ended before a
        // write below so no read snapshot is open when the write begins.
        Prepared statement(QStringLiteral(R"(
            SELECT o.kullanici, k.adi, o.musteritipi, o.bilgisayarid, o.carino,
                   COALESCE(k.saticino, c.saticino, 0), o.sonkullanim
            FROM oturum o
            JOIN kullanici k ON k.sirano = o.kullanici
            LEFT JOIN cari c ON c.carino = k.carino
            WHERE o.anahtar = ? AND k.aktif = 1 AND COALESCE(c.aktif, 1) = 1)"));
        QSqlQuery& q = statement.run({key});
        if (!q.next())
            return std::nullopt;
        lastUsed = q.value(6).toDouble();
        s.user = q.value(0).toInt();
        s.name = q.value(1).toString();
        s.type = q.value(2).toInt();
        s.workstation = q.value(3).toString();
        s.carino = q.value(4).toInt();
        s.saticino = q.value(5).toInt();
    }
    // For example, lastUsed 10.0, now 40.5 and idleDays 30 give 30.5, which is over 30, so the row
    // is deleted and no session is returned.
    if (now - lastUsed > idleDays) {
        WriteTransaction tx;
        Run(QStringLiteral("DELETE FROM oturum WHERE anahtar = ?"), {key});
        tx.commit();
        return std::nullopt;
    }
    // kTouchEvery is 5 minutes in days, about 0.00347; a request 2 minutes after the last use
    // writes nothing.
    if (now - lastUsed > kTouchEvery) {
        WriteTransaction tx;
        Run(QStringLiteral("UPDATE oturum SET sonkullanim = ? WHERE anahtar = ?"), {now, key});
        tx.commit();
    }
    return s;
}

int RevokeSessions(const QString& userName) {
    WriteTransaction tx;
    // The count and the delete share one transaction, so n matches the rows removed; an unknown
    // name gives 0.
    const int n = RunScalar(QStringLiteral("SELECT COUNT(*) FROM oturum WHERE kullanici IN "
                                           "(SELECT sirano FROM kullanici WHERE adi = ?)"),
                            {userName})
                      .toInt();
    Run(QStringLiteral("DELETE FROM oturum WHERE kullanici IN (SELECT sirano FROM kullanici WHERE adi = ?)"),
        {userName});
    tx.commit();
    return n;
}

} // namespace nervalo
