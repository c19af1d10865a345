#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace vorq {

// A failure of the flight library's database: what() is a Spanish sentence for the user.
class LibraryError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SqliteStatement;

// One SQLite connection. A connection belongs to the thread that opened it: the scan's
// workers never touch it, they hand their results to the thread that writes.
class SqliteDatabase {
 public:
  // Opens (and creates when `create`) the database file. Throws LibraryError.
  SqliteDatabase(const std::filesystem::path& path, bool create);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // Runs one or more statements that return nothing.
  void execute(std::string_view sql);
  [[nodiscard]] SqliteStatement prepare(std::string_view sql);
  [[nodiscard]] std::int64_t lastInsertId() const;
  [[nodiscard]] const std::filesystem::path& path() const { return _path; }

  // "… (the engine's own words)", after a Spanish sentence saying what failed.
  [[noreturn]] void fail(const std::string& what) const;

 private:
  sqlite3* _connection = nullptr;
  std::filesystem::path _path;
};

// A prepared statement: bind by position (from 1), then step through the rows.
class SqliteStatement {
 public:
  SqliteStatement(SqliteDatabase& database, sqlite3_stmt* statement);
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  SqliteStatement& operator=(SqliteStatement&&) = delete;

  SqliteStatement& bind(int position, std::int64_t value);
  SqliteStatement& bind(int position, double value);
  SqliteStatement& bind(int position, std::string_view text);
  SqliteStatement& bindNull(int position);
  template <typename T>
  SqliteStatement& bind(int position, const std::optional<T>& value) {
    return value ? bind(position, *value) : bindNull(position);
  }

  // True while there is a row to read.
  bool step();
  // Runs a statement that returns no rows.
  void run();
  void reset();

  [[nodiscard]] bool isNull(int column) const;
  [[nodiscard]] std::int64_t integer(int column) const;
  [[nodiscard]] double real(int column) const;
  [[nodiscard]] std::string text(int column) const;
  [[nodiscard]] std::optional<std::int64_t> optionalInteger(int column) const;
  [[nodiscard]] std::optional<double> optionalReal(int column) const;

 private:
  SqliteDatabase* _database;
  sqlite3_stmt* _statement;
};

// BEGIN IMMEDIATE … COMMIT, rolled back when left by an exception: what a transaction holds is
// either all in the file or not at all, even if the process is killed in the middle.
class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteDatabase& database);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;
  void commit();

 private:
  SqliteDatabase& _database;
  bool _done = false;
};

}  // namespace vorq
