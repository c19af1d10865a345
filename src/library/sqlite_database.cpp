/*
 * A thin C++ wrapper over the SQLite C API for the library's single connection. SqliteDatabase
 * owns the handle and turns every failed call into a LibraryError carrying the engine's message.
 * SqliteStatement owns a prepared statement, binds by 1-based position, steps through rows and
 * reads 0-based columns. SqliteTransaction wraps BEGIN IMMEDIATE and rolls back unless commit()
 * ran. Statements keep a pointer back to their database for error reporting, so the database must
 * outlive them.
 */
#include "library/sqlite_database.h"

#include <sqlite3.h>

#include <limits>

#include "container/path_text.h"

namespace vorq {
namespace {

// SQLite takes lengths as int. Texts longer than INT_MAX bytes are refused with LibraryError
// rather than passed with a wrapped length.
int byteCount(std::string_view text) {
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw LibraryError("Un texto es demasiado largo para la biblioteca de vuelos");
  }
  return static_cast<int>(text.size());
}

}  // namespace

SqliteDatabase::SqliteDatabase(const std::filesystem::path& path, bool create) : _path(path) {
  // NOMUTEX drops SQLite's per-connection locking, which holds only while one thread uses the
  // connection. Without create, only an existing file can be opened.
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(utf8Text(path).c_str(), &_connection, flags, nullptr) != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails, so its message is taken before the
    // handle is closed. A null handle means none could be allocated.
    const std::string reason = _connection != nullptr ? sqlite3_errmsg(_connection) : "sin memoria";
    sqlite3_close(_connection);
    _connection = nullptr;
    throw LibraryError("No se pudo abrir la biblioteca de vuelos " + utf8Text(path) + " (" + reason + ")");
  }
  // A scan in another process may hold the write lock for one file's transaction.
  sqlite3_busy_timeout(_connection, 5000);
  // Calls then return extended result codes. The SQLITE_ROW and SQLITE_DONE checks in step() are
  // unaffected by this.
  sqlite3_extended_result_codes(_connection, 1);
}

SqliteDatabase::~SqliteDatabase() {
  // close_v2 puts off the real close until every statement prepared on the connection has been
  // finalized.
  sqlite3_close_v2(_connection);
}

void SqliteDatabase::fail(const std::string& what) const {
  throw LibraryError(what + " en la biblioteca de vuelos " + utf8Text(_path) + " (" + sqlite3_errmsg(_connection) +
                     ")");
}

void SqliteDatabase::execute(std::string_view sql) {
  // sqlite3_exec needs a NUL-terminated string, which a string_view need not be, hence the copy.
  // The text may hold several statements separated by semicolons, as the schema steps do.
  const std::string text(sql);
  if (sqlite3_exec(_connection, text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    fail("Falló una orden");
  }
}

SqliteStatement SqliteDatabase::prepare(std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  // Passing the exact byte length lets sql be any string_view without a terminator. Only the first
  // statement in it is prepared.
  if (sqlite3_prepare_v2(_connection, sql.data(), byteCount(sql), &statement, nullptr) != SQLITE_OK) {
    fail("No se pudo preparar una consulta");
  }
  return {*this, statement};
}

std::int64_t SqliteDatabase::lastInsertId() const {
  return sqlite3_last_insert_rowid(_connection);
}

SqliteStatement::SqliteStatement(SqliteDatabase& database, sqlite3_stmt* statement)
    : _database(&database), _statement(statement) {}

SqliteStatement::~SqliteStatement() {
  // Finalizing a null statement, which is what a moved-from one holds, does nothing.
  sqlite3_finalize(_statement);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : _database(other._database), _statement(other._statement) {
  // The source keeps its database pointer but loses the statement, so its destructor finalizes
  // nothing.
  other._statement = nullptr;
}

SqliteStatement& SqliteStatement::bind(int position, std::int64_t value) {
  sqlite3_bind_int64(_statement, position, value);
  return *this;
}

SqliteStatement& SqliteStatement::bind(int position, double value) {
  sqlite3_bind_double(_statement, position, value);
  return *this;
}

SqliteStatement& SqliteStatement::bind(int position, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text at once, so the view may end before step().
  sqlite3_bind_text(_statement, position, text.data(), byteCount(text), SQLITE_TRANSIENT);
  return *this;
}

SqliteStatement& SqliteStatement::bindNull(int position) {
  sqlite3_bind_null(_statement, position);
  return *this;
}

bool SqliteStatement::step() {
  const int result = sqlite3_step(_statement);
  if (result == SQLITE_ROW) {
    return true;
  }
  // Any result other than a row or the end becomes a LibraryError. This includes busy once the
  // 5-second wait runs out.
  if (result != SQLITE_DONE) {
    _database->fail("Falló una consulta");
  }
  return false;
}

void SqliteStatement::run() {
  // Reset also after a failure: a statement kept for reuse would otherwise refuse its next
  // bindings and run again with the old ones.
  try {
    step();
  } catch (...) {
    reset();
    throw;
  }
  reset();
}

void SqliteStatement::reset() {
  // reset rewinds the statement so it can run again. clear_bindings then sets every parameter to
  // NULL, so a reused statement never carries a value from the previous call into a parameter left
  // unbound.
  sqlite3_reset(_statement);
  sqlite3_clear_bindings(_statement);
}

bool SqliteStatement::isNull(int column) const {
  return sqlite3_column_type(_statement, column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::integer(int column) const {
  return sqlite3_column_int64(_statement, column);
}

double SqliteStatement::real(int column) const {
  return sqlite3_column_double(_statement, column);
}

std::string SqliteStatement::text(int column) const {
  // A NULL column gives a null pointer, which is read as empty text.
  const auto* text = sqlite3_column_text(_statement, column);
  if (text == nullptr) {
    return {};
  }
  // The length is asked for after the text, so it counts the bytes of the UTF-8 form just
  // produced. Embedded NUL bytes are also kept.
  return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(_statement, column))};
}

std::optional<std::int64_t> SqliteStatement::optionalInteger(int column) const {
  return isNull(column) ? std::nullopt : std::optional(integer(column));
}

std::optional<double> SqliteStatement::optionalReal(int column) const {
  return isNull(column) ? std::nullopt : std::optional(real(column));
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& database) : _database(database) {
  // IMMEDIATE takes the write lock at the start. Any wait for another writer therefore happens
  // here, under the busy timeout, and not halfway through the transaction.
  _database.execute("BEGIN IMMEDIATE");
}

// A transaction left without commit, including one abandoned by an exception, is rolled back here.
// A failing ROLLBACK is caught, so the destructor never throws.
SqliteTransaction::~SqliteTransaction() {
  if (!_done) {
    try {
      _database.execute("ROLLBACK");
    } catch (const LibraryError&) {
      // The engine already rolled back after the failure that brought us here.
    }
  }
}

void SqliteTransaction::commit() {
  _database.execute("COMMIT");
  _done = true;
}

}  // namespace vorq
