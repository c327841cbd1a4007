#pragma once
// SQLite access through QtSql. A QSqlDatabase connection may only be used on
// the thread that opened it, so every worker thread gets its own, named by
// thread id and opened on first use: WAL journal, 5 s busy timeout, foreign
// keys on. All statements are prepared with positional bindings.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <stdexcept>

namespace nervalo {

// A database failure (cannot open, a statement failed); the message carries
// the driver's text. Answered as a server error, never as a client mistake.
class StoreError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file every thread connects to. Call once, before the first Connection().
void SetDatabaseFile(const QString& path);

// This thread's connection, opened on first use. Throws StoreError.
QSqlDatabase Connection();

// Closes and forgets this thread's connection (worker threads do it on exit
// by themselves; the main thread calls it before QCoreApplication goes away).
void CloseThreadConnection();

// QtSql binds a null QString as SQL NULL; texts are never NULL here, so a
// null QString becomes ''. Pass an invalid QVariant for NULL.
QVariant Bindable(const QVariant& v);

// Prepares and runs `sql` with `binds` in order; the query is positioned
// before its first row. Throws StoreError with the statement's error text.
QSqlQuery Run(const QString& sql, const QVariantList& binds = {});

// The single value of the first row of `sql` (invalid QVariant when no row).
QVariant RunScalar(const QString& sql, const QVariantList& binds = {});

// One write transaction. BEGIN IMMEDIATE takes the write lock up front, so
// concurrent writers wait on the busy timeout instead of failing on a lock
// upgrade. Rolls back on destruction unless commit() was called.
class WriteTransaction final {
public:
    WriteTransaction();
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    void commit();

private:
    bool done_ = false;
};

} // namespace nervalo
