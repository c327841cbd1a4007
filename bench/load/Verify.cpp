#include "Verify.h"
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

namespace bench {

namespace {
struct Db {
    QSqlDatabase db;
    QString prefix; // "schema." on PostgreSQL
};

Db Open(const QString& location) {
    static int serial = 0;
    const QString name = QStringLiteral("verify-%1").arg(++serial);
    Db d;
    if (location.startsWith(QLatin1String("postgresql://"))) {
        const QUrl url(location);
        d.db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        d.db.setHostName(url.host());
        d.db.setPort(url.port(5432));
        d.db.setUserName(url.userName());
        d.db.setPassword(url.password());
        d.db.setDatabaseName(url.path().mid(1));
        const QString schema = QUrlQuery(url).queryItemValue(QStringLiteral("schema"));
        if (!schema.isEmpty())
            d.prefix = schema + QLatin1Char('.');
    } else {
        d.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        d.db.setDatabaseName(location);
    }
    d.db.open();
    return d;
}

std::int64_t Scalar(Db& d, const QString& sql, QString& error) {
    QSqlQuery q(d.db);
    if (!q.exec(QString(sql).replace(QLatin1String("@"), d.prefix)) || !q.next()) {
        error = q.lastError().text();
        return 0;
    }
    return q.value(0).toLongLong();
}
} // namespace

Ledger ReadLedger(const QString& database) {
    Db d = Open(database);
    Ledger l;
    if (!d.db.isOpen())
        l.error = d.db.lastError().text();
    else
        l.cartQuantity = Scalar(d, QStringLiteral("SELECT COALESCE(SUM(miktar), 0) FROM @sepet"), l.error);
    return l;
}

Verdict Verify(const QString& database, const QString& runId, const QStringList& acknowledged,
               const QStringList& attempted, std::int64_t before, std::int64_t added) {
    Verdict v;
    v.quantityBefore = before;
    v.quantityAdded = added;
    Db d = Open(database);
    if (!d.db.isOpen()) {
        v.error = d.db.lastError().text();
        return v;
    }
    const QString pattern = QStringLiteral("load-%1-%").arg(runId);
    QHash<QString, int> stored;
    QSqlQuery q(d.db);
    q.prepare(
        QStringLiteral("SELECT aciklama, COUNT(*) FROM %1siparis WHERE aciklama LIKE ? GROUP BY aciklama")
            .arg(d.prefix));
    q.addBindValue(pattern);
    if (!q.exec())
        v.error = q.lastError().text();
    while (q.next())
        stored.insert(q.value(0).toString(), q.value(1).toInt());
    for (const QString& tag : acknowledged)
        v.lost += stored.value(tag) == 0 ? 1 : 0;
    for (const QString& tag : attempted) {
        v.duplicated += stored.value(tag) > 1 ? 1 : 0;
        v.unacknowledgedStored += stored.value(tag) == 1 && !acknowledged.contains(tag) ? 1 : 0;
    }
    v.quantityNow = Scalar(d, QStringLiteral("SELECT COALESCE(SUM(miktar), 0) FROM @sepet"), v.error);
    v.quantityOrdered =
        Scalar(d,
               QStringLiteral("SELECT COALESCE(SUM(l.miktar), 0) FROM @siparissatir l JOIN @siparis s "
                              "ON s.idno = l.idno WHERE s.aciklama LIKE '%1'")
                   .arg(pattern),
               v.error);
    return v;
}

} // namespace bench
