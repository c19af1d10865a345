#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "library/indexed_file.h"
#include "library/library_query.h"
#include "library/sqlite_database.h"

namespace vorq {

// One listed session with the file it lives in.
struct LibraryEntry {
  std::int64_t id = 0;
  std::filesystem::path path;
  std::string fileName;
  std::int64_t fileSize = 0;
  std::int64_t modifiedNs = 0;
  std::string sha256;
  bool missing = false;
  // The first indexed file with the same content, when this one is a copy of it.
  std::optional<std::filesystem::path> duplicateOf;
  IndexedSession session;
  std::string note;
};

// A file that failed validation, with its Spanish reason.
struct InvalidLibraryFile {
  std::filesystem::path path;
  std::string problem;
  bool missing = false;
};

struct LibraryNote {
  std::filesystem::path path;
  std::string sessionId;
  std::optional<std::int64_t> startedAtUs;
  std::string text;
};

// The index over the pilot's folders of recordings, in one SQLite file. Each instance holds
// its own connection and belongs to the thread that made it. Recordings are only ever read;
// notes live in the index alone.
class FlightLibrary {
 public:
  // Opens or creates the database and brings its schema up to date. Throws LibraryError, also
  // for a database from a newer station, which is left untouched.
  explicit FlightLibrary(const std::filesystem::path& databasePath);

  // Adds a folder to scan (stored absolute); false when it was there already.
  bool addFolder(const std::filesystem::path& folder);
  [[nodiscard]] std::vector<std::filesystem::path> folders();

  struct FileStamp {
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool missing = false;
  };
  // Every indexed file by its path as UTF-8.
  [[nodiscard]] std::unordered_map<std::string, FileStamp> fileStamps();

  // Replaces what the index holds for this file, in one transaction.
  void store(const IndexedFile& file);
  // Marks files as vanished (true) or back where they were, unchanged (false).
  void setMissing(const std::vector<std::string>& paths, bool missing);

  [[nodiscard]] std::vector<LibraryEntry> sessions(const LibraryQuery& query);
  [[nodiscard]] std::vector<InvalidLibraryFile> invalidFiles();

  // The note of a listed session (LibraryEntry::id); an empty text removes it. False when
  // there is no such session.
  bool setNote(std::int64_t sessionId, const std::string& text);
  [[nodiscard]] std::vector<LibraryNote> notes();

 private:
  SqliteDatabase _database;
  // What store() runs for every file of a scan, prepared once rather than per file.
  std::optional<SqliteStatement> _deleteFile;
  std::optional<SqliteStatement> _insertFile;
  std::optional<SqliteStatement> _insertSession;
};

// The path as stored: absolute, normalised, UTF-8.
std::string libraryPathText(const std::filesystem::path& path);
std::filesystem::path libraryPath(const std::string& text);

}  // namespace vorq
