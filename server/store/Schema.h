#pragma once
// The database schema, versioned. Each version is a list of statements that
// takes the database from the previous version to this one; the version
// reached is kept in the table schema_version.
#include <QStringList>
#include <functional>

namespace nervalo {

// The schema version this server writes and reads.
int CurrentSchemaVersion();

// Brings the database of this thread's connection to the current version,
// in one transaction. Throws StoreError, also when the file was written by a
// newer server (its version is above ours).
void EnsureSchema();

// Runs `load`, which inserts catalogue items into an empty catalogue, with
// the catalogue's secondary indexes and search index dropped, and builds
// them once from the loaded rows afterwards: one sorted build instead of an
// index update per row. All in one WriteTransaction (nested when the caller
// has one). Throws StoreError.
void BulkLoadStock(const std::function<void()>& load);

} // namespace nervalo
