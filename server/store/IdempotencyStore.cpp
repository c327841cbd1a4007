#include "IdempotencyStore.h"
#include "Database.h"

namespace nervalo {

std::optional<StoredAnswer> FindAnswer(const QByteArray& key) {
    QSqlQuery q = Run(
        QStringLiteral("SELECT metod, ozet, durum, icerikturu, govde FROM istekanahtar WHERE anahtar = ?"),
        {QString::fromLatin1(key)});
    if (!q.next())
        return std::nullopt;
    return StoredAnswer{q.value(0).toString().toLatin1(), q.value(1).toString().toLatin1(),
                        q.value(2).toInt(), q.value(3).toString().toLatin1(), q.value(4).toByteArray()};
}

void StoreAnswer(const QByteArray& key, const StoredAnswer& a, double when) {
    Run(QStringLiteral("DELETE FROM istekanahtar WHERE zaman < ?"), {when - 1.0});
    Run(QStringLiteral("INSERT INTO istekanahtar (anahtar, metod, ozet, durum, icerikturu, govde, zaman) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {QString::fromLatin1(key), QString::fromLatin1(a.method), QString::fromLatin1(a.digest), a.status,
         QString::fromLatin1(a.contentType), a.body, when});
}

} // namespace nervalo
