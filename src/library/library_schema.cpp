#include "library/library_schema.h"

#include <array>
#include <string>
#include <string_view>

#include "container/path_text.h"

namespace vorq {
namespace {

// Step N takes a database from version N to N + 1. Steps are only ever appended: a user's
// database may be at any earlier version.
constexpr std::array<std::string_view, kLibrarySchemaVersion> kMigrations = {
    // 0 → 1: folders, files and their sessions.
    R"(
    CREATE TABLE folders (
      id INTEGER PRIMARY KEY,
      path TEXT NOT NULL UNIQUE
    );
    CREATE TABLE files (
      id INTEGER PRIMARY KEY,
      path TEXT NOT NULL UNIQUE,
      file_name TEXT NOT NULL,
      size INTEGER NOT NULL,
      modified_ns INTEGER NOT NULL,
      sha256 TEXT NOT NULL,
      problem TEXT,
      missing INTEGER NOT NULL DEFAULT 0
    );
    CREATE TABLE sessions (
      id INTEGER PRIMARY KEY,
      file_id INTEGER NOT NULL REFERENCES files(id) ON DELETE CASCADE,
      session_key TEXT NOT NULL,
      started_at_us INTEGER,
      duration_us INTEGER NOT NULL,
      samples INTEGER NOT NULL,
      device_name TEXT NOT NULL,
      firmware TEXT NOT NULL,
      configuration TEXT NOT NULL,
      target_rpm REAL,
      rms_error_rpm REAL,
      within_2_percent REAL,
      worst_droop_rpm REAL,
      settling_us INTEGER,
      saturated_fraction REAL,
      link_error_rate REAL,
      optical_agrees INTEGER,
      faults TEXT NOT NULL,
      fault_count INTEGER NOT NULL,
      UNIQUE (file_id, session_key)
    );
    )",
    // 1 → 2: notes, kept by the file's content so that moving or renaming a recording keeps
    // them, and the indexes the library's queries sort and join by.
    R"(
    CREATE TABLE notes (
      sha256 TEXT NOT NULL,
      session_key TEXT NOT NULL,
      text TEXT NOT NULL,
      PRIMARY KEY (sha256, session_key)
    );
    CREATE INDEX files_by_sha256 ON files(sha256);
    CREATE INDEX sessions_by_file ON sessions(file_id);
    CREATE INDEX sessions_by_start ON sessions(started_at_us);
    )",
};

}  // namespace

int librarySchemaVersion(SqliteDatabase& database) {
  SqliteStatement statement = database.prepare("PRAGMA user_version");
  return statement.step() ? static_cast<int>(statement.integer(0)) : 0;
}

void migrateLibrarySchema(SqliteDatabase& database) {
  int version = 0;
  try {
    version = librarySchemaVersion(database);
  } catch (const LibraryError&) {
    throw LibraryError("El archivo " + utf8Text(database.path()) + " no es una biblioteca de vuelos");
  }
  if (version > kLibrarySchemaVersion) {
    throw LibraryError("La biblioteca de vuelos " + utf8Text(database.path()) +
                       " es de una versión más reciente de la estación (esquema " + std::to_string(version) +
                       "; esta versión conoce hasta el " + std::to_string(kLibrarySchemaVersion) +
                       "). No se ha modificado: ábrala con una versión más reciente o indique otra con --db.");
  }
  // Only now, with a schema this build understands, may the file change.
  database.execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON");
  for (; version < kLibrarySchemaVersion; ++version) {
    SqliteTransaction transaction(database);
    database.execute(kMigrations[static_cast<std::size_t>(version)]);
    database.execute("PRAGMA user_version = " + std::to_string(version + 1));
    transaction.commit();
  }
}

}  // namespace vorq
