#pragma once
// The database schema, versioned. Each version is a list of statements that
// takes the database from the previous version to this one; the version
// reached is kept in the table schema_version.
#include <QStringList>

namespace nervalo {

// The schema version this server writes and reads.
int CurrentSchemaVersion();

// Brings the database of this thread's connection to the current version,
// in one transaction. Throws StoreError, also when the file was written by a
// newer server (its version is above ours).
void EnsureSchema();

} // namespace nervalo
