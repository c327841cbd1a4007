#include "Database.h"
#include <QFile>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <sqlite3.h>
#include <unordered_map>

namespace nervalo {

namespace {
struct Location {
    Dialect dialect = Dialect::Sqlite;
    QString file; // SQLite
    QString host, user, password, database, schema;
    int port = 5432;
};
Location g_location;

} // namespace

struct Prepared::Entry {
    QString sql;
    QSqlQuery query;
    bool busy = false;
};

struct SqliteRows::Kept {
    sqlite3_stmt* statement = nullptr;
    bool busy = false;
    ~Kept() { sqlite3_finalize(statement); }
};

namespace {
constexpr std::size_t kMaxKeptStatements = 256;
std::atomic<int> g_autoCheckpointPages{1000};

// The process's writers queue here, woken in turn, instead of sleeping and
// retrying in the database's busy handler (SQLite) or piling up on the
// advisory lock (PostgreSQL); the database's own lock still orders writers
// of other processes. Held from the outermost WriteTransaction's start to
// its end.
std::timed_mutex g_writeQueue;
constexpr auto kWriteQueueWait = std::chrono::seconds(5);

// Removes the thread's connection when the thread ends.
struct ThreadConnection final {
    QString name;
    int depth = 0;                              // open WriteTransactions
    std::unique_lock<std::timed_mutex> writing; // g_writeQueue while depth > 0
    // Statements kept by Prepared, by their text; cleared before the
    // connection closes because a query must not outlive its connection.
    struct Hash {
        std::size_t operator()(const QString& s) const { return qHash(s); }
    };
    std::unordered_map<QString, std::unique_ptr<Prepared::Entry>, Hash> statements;
    std::unordered_map<QString, std::unique_ptr<SqliteRows::Kept>, Hash> sqliteStatements;
    ~ThreadConnection() { close(); }
    void close() {
        statements.clear();
        sqliteStatements.clear();
        if (name.isEmpty())
            return;
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
        name.clear();
        depth = 0;
        if (writing.owns_lock())
            writing.unlock();
    }
};
thread_local ThreadConnection t_connection;

void ExecOn(QSqlDatabase& db, const QString& statement) {
    QSqlQuery q(db);
    if (!q.exec(statement))
        throw StoreError(QStringLiteral("%1: %2").arg(statement, q.lastError().text()).toStdString());
}

[[noreturn]] void OpenFailed(QSqlDatabase& db, const QString& name) {
    const QString error = db.lastError().text();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    throw StoreError(
        QStringLiteral("cannot open database %1: %2").arg(DatabaseDescription(), error).toStdString());
}

// Process-wide settings SQLite accepts only before its first connection.
// Memory statistics off: with them on, every allocation of every
// connection takes one global mutex, and concurrent readers queue on it.
void ConfigureSqliteOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) != SQLITE_OK)
            qWarning("nervalo-server: SQLite was in use before its settings; memory statistics stay on");
    });
}

QSqlDatabase OpenSqlite(const QString& name) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(g_location.file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        OpenFailed(db, name);
    ExecOn(db, QStringLiteral("PRAGMA foreign_keys = ON"));
    ExecOn(db, QStringLiteral("PRAGMA journal_mode = WAL"));
    ExecOn(db, QStringLiteral("PRAGMA synchronous = NORMAL"));
    // Reads come straight from the operating system's file cache, shared by
    // every connection, instead of each connection copying pages into its
    // own small cache; the page cache then holds what mapping cannot
    // (pages being written).
    ExecOn(db, QStringLiteral("PRAGMA mmap_size = 4294967296"));
    ExecOn(db, QStringLiteral("PRAGMA cache_size = -16384"));
    ExecOn(db, QStringLiteral("PRAGMA wal_autocheckpoint = %1").arg(g_autoCheckpointPages.load()));
    return db;
}

QSqlDatabase OpenPostgres(const QString& name) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(g_location.host);
    db.setPort(g_location.port);
    db.setUserName(g_location.user);
    db.setPassword(g_location.password);
    db.setDatabaseName(g_location.database);
    if (!db.open())
        OpenFailed(db, name);
    ExecOn(db, QStringLiteral("SET client_min_messages = warning"));
    // Kept statements are planned for their values on every run: a plan
    // made once for any value reads the whole catalogue for some search
    // patterns.
    ExecOn(db, QStringLiteral("SET plan_cache_mode = force_custom_plan"));
    if (!g_location.schema.isEmpty()) {
        ExecOn(db, QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(g_location.schema));
        ExecOn(db, QStringLiteral("SET search_path TO %1, public").arg(g_location.schema));
    }
    return db;
}

Location ParsePostgresUrl(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    Location l;
    l.dialect = Dialect::Postgres;
    l.host = url.host();
    l.port = url.port(5432);
    l.user = url.userName();
    l.password = url.password();
    l.database = url.path().mid(1);
    l.schema = QUrlQuery(url).queryItemValue(QStringLiteral("schema"));
    static const QRegularExpression schemaName(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    if (!url.isValid() || l.host.isEmpty() || l.database.isEmpty() || l.database.contains(QLatin1Char('/')))
        throw StoreError(
            "a PostgreSQL database is given as postgresql://USER[:PASSWORD]@HOST[:PORT]/DATABASE");
    if (!l.schema.isEmpty() && !schemaName.match(l.schema).hasMatch())
        throw StoreError("the schema name may hold lower-case letters, digits and _ only");
    return l;
}
} // namespace

void SetDatabase(const QString& location) {
    if (location.startsWith(QLatin1String("postgresql://")) ||
        location.startsWith(QLatin1String("postgres://"))) {
        g_location = ParsePostgresUrl(location);
        return;
    }
    g_location = Location();
    g_location.file = location;
    ConfigureSqliteOnce();
    // The database holds password hashes and session digests: a new file is
    // its owner's only. SQLite gives its WAL and shared-memory files the
    // main file's permissions.
    if (!location.isEmpty() && location != QLatin1String(":memory:") && !QFile::exists(location)) {
        QFile file(location);
        if (file.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            file.close();
    }
}

void SetAutoCheckpointPages(int pages) {
    g_autoCheckpointPages = pages;
}

Dialect CurrentDialect() {
    return g_location.dialect;
}

QString DatabaseDescription() {
    if (g_location.dialect == Dialect::Sqlite)
        return g_location.file;
    return QStringLiteral("postgresql://%1@%2:%3/%4%5")
        .arg(g_location.user, g_location.host)
        .arg(g_location.port)
        .arg(g_location.database,
             g_location.schema.isEmpty() ? QString() : QStringLiteral("?schema=") + g_location.schema);
}

QSqlDatabase Connection() {
    if (t_connection.name.isEmpty()) {
        const QString name =
            QStringLiteral("nervalo-%1").arg(reinterpret_cast<quintptr>(QThread::currentThreadId()));
        if (g_location.dialect == Dialect::Sqlite)
            OpenSqlite(name);
        else
            OpenPostgres(name);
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
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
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

Prepared::Prepared(const QString& sql) {
    QSqlDatabase db = Connection();
    auto& kept = t_connection.statements;
    const auto it = kept.find(sql);
    if (it != kept.end() && !it->second->busy) {
        entry_ = it->second.get();
    } else {
        auto fresh = std::make_unique<Prepared::Entry>();
        fresh->sql = sql;
        fresh->query = QSqlQuery(db);
        fresh->query.setForwardOnly(true);
        if (!fresh->query.prepare(sql))
            throw StoreError(QStringLiteral("cannot prepare statement: %1")
                                 .arg(fresh->query.lastError().text())
                                 .toStdString());
        // Kept unless the text is in use already or the thread keeps its
        // fill (texts that differ by their count of search words are few,
        // but not bounded by the code alone).
        if (it == kept.end() && kept.size() < kMaxKeptStatements)
            entry_ = kept.emplace(sql, std::move(fresh)).first->second.get();
        else
            entry_ = fresh.release(); // ours alone; deleted by the destructor
    }
    entry_->busy = true;
}

Prepared::~Prepared() {
    entry_->query.finish();
    const auto it = t_connection.statements.find(entry_->sql);
    if (it != t_connection.statements.end() && it->second.get() == entry_)
        entry_->busy = false;
    else
        delete entry_;
}

QSqlQuery& Prepared::run(const QVariantList& binds) {
    QSqlQuery& q = entry_->query;
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, Bindable(binds[i]));
    if (!q.exec())
        throw StoreError(QStringLiteral("statement failed: %1").arg(q.lastError().text()).toStdString());
    return q;
}

namespace {
sqlite3* SqliteHandle() {
    const QVariant handle = Connection().driver()->handle();
    if (g_location.dialect != Dialect::Sqlite || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw StoreError("SQLite's own API is asked for on a connection that is not SQLite");
    return *static_cast<sqlite3* const*>(handle.constData());
}

[[noreturn]] void SqliteFailed(sqlite3* db, const char* what) {
    throw StoreError(QStringLiteral("%1: %2")
                         .arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(db)))
                         .toStdString());
}

void BindSqlite(sqlite3* db, sqlite3_stmt* statement, int index, const QVariant& value) {
    const QVariant v = Bindable(value);
    int rc = SQLITE_OK;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        rc = sqlite3_bind_int64(statement, index, v.toLongLong());
        break;
    case QMetaType::Double:
        rc = sqlite3_bind_double(statement, index, v.toDouble());
        break;
    case QMetaType::UnknownType:
        rc = sqlite3_bind_null(statement, index);
        break;
    default: {
        const QByteArray utf8 = v.toString().toUtf8();
        rc = sqlite3_bind_text(statement, index, utf8.constData(), static_cast<int>(utf8.size()),
                               SQLITE_TRANSIENT);
    }
    }
    if (rc != SQLITE_OK)
        SqliteFailed(db, "cannot bind a value");
}
} // namespace

SqliteRows::SqliteRows(const QString& sql, const QVariantList& binds) : statement_(nullptr) {
    sqlite3* db = SqliteHandle();
    auto& kept = t_connection.sqliteStatements;
    const auto it = kept.find(sql);
    if (it != kept.end() && !it->second->busy) {
        kept_ = it->second.get();
        statement_ = kept_->statement;
    } else {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v3(db, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                               &statement_, nullptr) != SQLITE_OK)
            SqliteFailed(db, "cannot prepare statement");
        if (it == kept.end() && kept.size() < kMaxKeptStatements) {
            auto fresh = std::make_unique<Kept>();
            fresh->statement = statement_;
            kept_ = kept.emplace(sql, std::move(fresh)).first->second.get();
        }
    }
    if (kept_)
        kept_->busy = true;
    try {
        for (int i = 0; i < binds.size(); ++i)
            BindSqlite(db, statement_, i + 1, binds[i]);
    } catch (...) {
        release();
        throw;
    }
}

SqliteRows::~SqliteRows() {
    release();
}

void SqliteRows::release() {
    if (!statement_)
        return;
    if (kept_) {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        kept_->busy = false;
    } else {
        sqlite3_finalize(statement_);
    }
    statement_ = nullptr;
}

bool SqliteRows::next() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    SqliteFailed(sqlite3_db_handle(statement_), "statement failed");
}

void Exec(const QString& sql) {
    QSqlDatabase db = Connection();
    ExecOn(db, sql);
}

int RunUpdate(const QString& sql, const QVariantList& binds) {
    Prepared statement(sql);
    return statement.run(binds).numRowsAffected();
}

QVariant RunScalar(const QString& sql, const QVariantList& binds) {
    Prepared statement(sql);
    QSqlQuery& q = statement.run(binds);
    return q.next() ? q.value(0) : QVariant();
}

WriteTransaction::WriteTransaction() : depth_(t_connection.depth + 1) {
    if (depth_ > 1) {
        Exec(QStringLiteral("SAVEPOINT nested%1").arg(depth_));
        t_connection.depth = depth_;
        return;
    }
    Connection(); // opened outside the queue: opening is slow and needs no lock
    std::unique_lock<std::timed_mutex> queue(g_writeQueue, kWriteQueueWait);
    if (!queue.owns_lock())
        throw StoreError("database is locked: another write took too long");
    if (g_location.dialect == Dialect::Sqlite) {
        Exec(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        Exec(QStringLiteral("BEGIN"));
        try {
            Exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(current_schema()))"));
        } catch (...) {
            QSqlQuery(Connection()).exec(QStringLiteral("ROLLBACK"));
            throw;
        }
    }
    t_connection.writing = std::move(queue);
    t_connection.depth = depth_;
}

WriteTransaction::~WriteTransaction() {
    if (done_)
        return;
    // Nothing more to do when even the rollback fails.
    QSqlQuery q(Connection());
    if (depth_ > 1) {
        q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT nested%1").arg(depth_));
        q.exec(QStringLiteral("RELEASE SAVEPOINT nested%1").arg(depth_));
    } else {
        q.exec(QStringLiteral("ROLLBACK"));
        if (t_connection.writing.owns_lock())
            t_connection.writing.unlock();
    }
    t_connection.depth = depth_ - 1;
}

void WriteTransaction::commit() {
    Exec(depth_ > 1 ? QStringLiteral("RELEASE SAVEPOINT nested%1").arg(depth_) : QStringLiteral("COMMIT"));
    done_ = true;
    t_connection.depth = depth_ - 1;
    if (depth_ == 1 && t_connection.writing.owns_lock())
        t_connection.writing.unlock();
}

int NextId(const char* name, const char* table, const char* column) {
    const QString counter = QLatin1String(name);
    QVariant next = RunScalar(
        QStringLiteral("UPDATE sayac SET deger = deger + 1 WHERE ad = ? RETURNING deger"), {counter});
    if (next.isValid())
        return next.toInt();
    next =
        RunScalar(QStringLiteral("INSERT INTO sayac (ad, deger) SELECT ?, COALESCE(MAX(%1), 0) + 1 FROM %2 "
                                 "RETURNING deger")
                      .arg(QLatin1String(column), QLatin1String(table)),
                  {counter});
    return next.toInt();
}

} // namespace nervalo
