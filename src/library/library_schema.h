#pragma once

#include "library/sqlite_database.h"

namespace vorq {

// The schema this build writes. A database records its own in `PRAGMA user_version`.
inline constexpr int kLibrarySchemaVersion = 2;

// Brings the database up to kLibrarySchemaVersion, one step per version, each step in its own
// transaction. A database written by a newer station is refused with LibraryError before
// anything in it is changed; so is a file that is not a database.
void migrateLibrarySchema(SqliteDatabase& database);

// The schema version the database records, without changing it.
int librarySchemaVersion(SqliteDatabase& database);

}  // namespace vorq
