#pragma once
// Database access through QtSql, on SQLite (a file) or PostgreSQL (a URL).
// A QSqlDatabase connection may only be used on the thread that opened it,
// so every worker thread gets its own, named by thread id and opened on
// first use. SQLite: WAL journal, 5 s busy timeout, foreign keys on.
// PostgreSQL: an optional schema of its own (search_path). All statements
// with values are prepared with positional bindings.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <stdexcept>

struct sqlite3_stmt;

namespace nervalo {

// A database failure (cannot open, a statement failed); the message carries
// the driver's text. Answered as a server error, never as a client mistake.
class StoreError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Dialect { Sqlite, Postgres };

// Where every thread connects to: a SQLite file path, or
//   postgresql://USER[:PASSWORD]@HOST[:PORT]/DATABASE[?schema=NAME]
// (NAME: lower-case letters, digits and _; created when missing). Call once,
// before the first Connection(). Throws StoreError for a malformed URL.
void SetDatabase(const QString& location);

Dialect CurrentDialect();

// SQLite: the log size in pages at which a commit copies the write-ahead log
// into the database file, for connections opened afterwards (SQLite's
// default, 1000, until called). See Checkpointer.
void SetAutoCheckpointPages(int pages);

// The location for messages, without a password.
QString DatabaseDescription();

// This thread's connection, opened on first use. Throws StoreError.
QSqlDatabase Connection();

// Closes and forgets this thread's connection (worker threads do it on exit
// by themselves; the main thread calls it before QCoreApplication goes away).
void CloseThreadConnection();

// QtSql binds a null QString as SQL NULL; texts are never NULL here, so a
// null QString becomes ''. A bool becomes 0 or 1. Pass an invalid QVariant
// for NULL.
QVariant Bindable(const QVariant& v);

// Prepares and runs `sql` with `binds` in order; the query is positioned
// before its first row. Throws StoreError with the statement's error text.
QSqlQuery Run(const QString& sql, const QVariantList& binds = {});

// A statement prepared once on this thread's connection and kept for the
// next call with the same text: the hot paths run the same few statements
// all day, and preparing costs as much as running them. While one Prepared
// holds a statement, another one with the same text on this thread gets a
// statement of its own. The destructor ends the statement (a SQLite read
// must not keep its snapshot open until the next call). `sql` is a code
// constant, never input. Throws StoreError.
class Prepared final {
public:
    explicit Prepared(const QString& sql);
    ~Prepared();
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;

    // Binds `binds` in order and runs; the query is positioned before its
    // first row.
    QSqlQuery& run(const QVariantList& binds = {});

    struct Entry; // a kept statement, owned by the thread's connection

private:
    Entry* entry_;
};

// SQLite only: the rows of `sql` read through SQLite's own API on this
// thread's connection, for the hot lists: cells come as UTF-8 and numbers
// without the driver's UTF-16 copy and QVariant per cell. The statement is
// kept like Prepared's (and has its own when the kept one is in use); the
// destructor resets it. `sql` is a code constant, never input. Binds: int,
// double, bool, text (a null text binds ''). Throws StoreError.
class SqliteRows final {
public:
    SqliteRows(const QString& sql, const QVariantList& binds);
    ~SqliteRows();
    SqliteRows(const SqliteRows&) = delete;
    SqliteRows& operator=(const SqliteRows&) = delete;

    // Steps to the next row; false after the last. Throws StoreError.
    bool next();
    sqlite3_stmt* statement() const { return statement_; }

    struct Kept; // a kept statement, owned by the thread's connection

private:
    void release();
    Kept* kept_ = nullptr; // the thread's, while this reads it
    sqlite3_stmt* statement_;
};

// Runs `sql` unprepared: DDL and transaction control, which PostgreSQL does
// not prepare. Throws StoreError.
void Exec(const QString& sql);

// Runs the data-changing `sql` through a kept statement (see Prepared) and
// returns how many rows it changed. Throws StoreError.
int RunUpdate(const QString& sql, const QVariantList& binds = {});

// The single value of the first row of `sql` (invalid QVariant when no
// row), through a kept statement (see Prepared).
QVariant RunScalar(const QString& sql, const QVariantList& binds = {});

// One write transaction. The outermost one first queues behind the other
// writers of this process (at most 5 s, then StoreError), so they are woken
// in turn rather than retrying. On SQLite BEGIN IMMEDIATE takes the write
// lock up front, so writers of other processes wait on the busy timeout
// instead of failing on a lock upgrade; on PostgreSQL a transaction-scoped advisory lock keyed
// by the schema gives the same one-writer-at-a-time order. A transaction opened while another is
// open on this thread nests as a savepoint: its commit() keeps its work for
// the outer one, its rollback undoes only its own. Rolls back on
// destruction unless commit() was called.
class WriteTransaction final {
public:
    WriteTransaction();
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    void commit();

private:
    int depth_; // 1 for the outermost
    bool done_ = false;
};

// The next number of the counter `name` (a table's key), inside the caller's
// WriteTransaction. A counter starts above MAX(`column`) of `table` and
// never hands out a number twice, even after rows were deleted. `table` and
// `column` are code constants, never input.
int NextId(const char* name, const char* table, const char* column);

} // namespace nervalo
