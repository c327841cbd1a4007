#include "Database.h"
#include <QSqlError>
#include <QThread>

namespace nervalo {

namespace {
QString g_file;

// Removes the thread's connection when the thread ends.
struct ThreadConnection final {
    QString name;
    ~ThreadConnection() { close(); }
    void close() {
        if (name.isEmpty())
            return;
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
        name.clear();
    }
};
thread_local ThreadConnection t_connection;

void Pragma(QSqlDatabase& db, const char* statement) {
    QSqlQuery q(db);
    if (!q.exec(QLatin1String(statement)))
        throw StoreError(
            QStringLiteral("%1: %2").arg(QLatin1String(statement), q.lastError().text()).toStdString());
}

QSqlDatabase Open(const QString& name) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(g_file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        const QString error = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw StoreError(QStringLiteral("cannot open database %1: %2").arg(g_file, error).toStdString());
    }
    Pragma(db, "PRAGMA foreign_keys = ON");
    Pragma(db, "PRAGMA journal_mode = WAL");
    Pragma(db, "PRAGMA synchronous = NORMAL");
    return db;
}
} // namespace

void SetDatabaseFile(const QString& path) {
    g_file = path;
}

QSqlDatabase Connection() {
    if (t_connection.name.isEmpty()) {
        const QString name =
            QStringLiteral("nervalo-%1").arg(reinterpret_cast<quintptr>(QThread::currentThreadId()));
        Open(name);
        t_connection.name = name;
    }
    return QSqlDatabase::database(t_connection.name, false);
}

void CloseThreadConnection() {
    t_connection.close();
}

QVariant Bindable(const QVariant& v) {
    if (v.typeId() == QMetaType::QString && v.toString().isNull())
        return QString(QLatin1String(""));
    return v;
}

QSqlQuery Run(const QString& sql, const QVariantList& binds) {
    QSqlQuery q(Connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw StoreError(
            QStringLiteral("cannot prepare statement: %1").arg(q.lastError().text()).toStdString());
    for (const QVariant& v : binds)
        q.addBindValue(Bindable(v));
    if (!q.exec())
        throw StoreError(QStringLiteral("statement failed: %1").arg(q.lastError().text()).toStdString());
    return q;
}

QVariant RunScalar(const QString& sql, const QVariantList& binds) {
    QSqlQuery q = Run(sql, binds);
    return q.next() ? q.value(0) : QVariant();
}

WriteTransaction::WriteTransaction() {
    Run(QStringLiteral("BEGIN IMMEDIATE"));
}

WriteTransaction::~WriteTransaction() {
    if (done_)
        return;
    QSqlQuery q(Connection());
    q.exec(QStringLiteral("ROLLBACK")); // nothing more to do when even that fails
}

void WriteTransaction::commit() {
    Run(QStringLiteral("COMMIT"));
    done_ = true;
}

} // namespace nervalo
