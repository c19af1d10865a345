/*
 * Keeps an SQLite index of flight files and their sessions. A file row and its session rows are
 * replaced together in one transaction, and sessions are queried with optional filters and a
 * chosen sort. Notes attach to a file's content hash plus session key rather than to a path, so
 * they survive moves and re-indexing. Paths are stored as normalized absolute UTF-8 text, which is
 * the key for stamps, missing flags and duplicate detection.
 */
#include "library/flight_library.h"

#include <variant>

#include "container/json_parser.h"
#include "container/json_writer.h"
#include "container/path_text.h"
#include "library/library_schema.h"

namespace vorq {
namespace {

namespace fs = std::filesystem;

// The fault labels become one JSON array text held in a single column; fault_count is stored
// beside it so filters need not parse it.
std::string faultList(const std::vector<std::string>& faults) {
  JsonArray labels(faults.begin(), faults.end());
  return compactJson(JsonValue(std::move(labels)));
}

// Most sessions raise no fault: those skip the parser, which is costly to make per row.
std::vector<std::string> faultsFrom(const std::string& json, std::optional<JsonParser>& parser) {
  std::vector<std::string> faults;
  // An empty list skips parsing entirely, and the parser is not constructed for it.
  if (json == "[]") {
    return faults;
  }
  // Padding spaces are appended behind the text while the view handed to the parser still ends at
  // the original length, so the parser gets room after its input.
  std::string padded = json;
  padded.append(kJsonPadding, ' ');
  // Built on first need and reused for every later row through the caller's optional.
  if (!parser) {
    parser.emplace();
  }
  JsonValue value;
  // Text that does not parse, or is not an array, yields no faults; elements that are not text are
  // skipped.
  if (parser->parse(std::string_view(padded).substr(0, json.size()), value) == JsonParser::Outcome::parsed &&
      value.isArray()) {
    for (const JsonValue& label : value.array()) {
      if (label.isText()) {
        faults.push_back(label.text());
      }
    }
  }
  return faults;
}

// Maps each sort key to a fixed column name; the ORDER BY clause is spliced only from these
// strings.
std::string_view sortColumn(LibrarySortKey key) {
  switch (key) {
    case LibrarySortKey::startedAt: return "s.started_at_us";
    case LibrarySortKey::fileName: return "f.file_name";
    case LibrarySortKey::device: return "s.device_name";
    case LibrarySortKey::duration: return "s.duration_us";
    case LibrarySortKey::rmsError: return "s.rms_error_rpm";
    case LibrarySortKey::within2Percent: return "s.within_2_percent";
    case LibrarySortKey::worstDroop: return "s.worst_droop_rpm";
    case LibrarySortKey::settling: return "s.settling_us";
    case LibrarySortKey::saturation: return "s.saturated_fraction";
    case LibrarySortKey::linkErrorRate: return "s.link_error_rate";
  }
  return "s.started_at_us";
}

// Lower-case ASCII, the way SQLite's lower() folds; other letters compare as they are.
std::string asciiLower(std::string text) {
  // Only the bytes A to Z change; the bytes of multibyte UTF-8 characters never fall in that
  // range, so they pass through intact.
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return text;
}

}  // namespace

std::string libraryPathText(const fs::path& path) {
  std::error_code ignored;
  fs::path absolute = fs::absolute(path, ignored).lexically_normal();
  // Example: "/data/flights/" normalizes with an empty filename and becomes "/data/flights"; the
  // root "/" is left as it is.
  if (absolute.has_filename() == false && absolute.has_parent_path() && absolute != absolute.root_path()) {
    absolute = absolute.parent_path();  // "folder/" and "folder" are one folder
  }
  return utf8Text(absolute);
}

fs::path libraryPath(const std::string& text) {
  return pathFromUtf8(text);
}

// The schema is migrated before any statement is prepared, because preparing against a missing
// table fails in SQLite.
FlightLibrary::FlightLibrary(const fs::path& databasePath) : _database(databasePath, true) {
  migrateLibrarySchema(_database);
  _deleteFile.emplace(_database.prepare("DELETE FROM files WHERE path = ?"));
  _insertFile.emplace(_database.prepare(
      "INSERT INTO files (path, file_name, size, modified_ns, sha256, problem) VALUES (?, ?, ?, ?, ?, ?)"));
  _insertSession.emplace(_database.prepare(
      "INSERT INTO sessions (file_id, session_key, started_at_us, duration_us, samples, device_name, firmware, "
      "configuration, target_rpm, rms_error_rpm, within_2_percent, worst_droop_rpm, settling_us, saturated_fraction, "
      "link_error_rate, optical_agrees, faults, fault_count) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
      "?, ?)"));
}

bool FlightLibrary::addFolder(const fs::path& folder) {
  // An insert the constraint rejects is dropped without an error; changes() then reads 0 and the
  // method returns false.
  SqliteStatement insert = _database.prepare("INSERT OR IGNORE INTO folders (path) VALUES (?)");
  insert.bind(1, libraryPathText(folder)).step();
  SqliteStatement changes = _database.prepare("SELECT changes()");
  return changes.step() && changes.integer(0) > 0;
}

std::vector<fs::path> FlightLibrary::folders() {
  std::vector<fs::path> folders;
  SqliteStatement select = _database.prepare("SELECT path FROM folders ORDER BY path");
  while (select.step()) {
    folders.push_back(libraryPath(select.text(0)));
  }
  return folders;
}

std::unordered_map<std::string, FlightLibrary::FileStamp> FlightLibrary::fileStamps() {
  std::unordered_map<std::string, FileStamp> stamps;
  SqliteStatement select = _database.prepare("SELECT path, size, modified_ns, missing FROM files");
  while (select.step()) {
    stamps.emplace(
        select.text(0),
        FileStamp{.size = select.integer(1), .modifiedNs = select.integer(2), .missing = select.integer(3) != 0});
  }
  return stamps;
}

void FlightLibrary::store(const IndexedFile& file) {
  // The normalized path text is the row's key, so the delete below finds the row that an earlier
  // store of the same file made.
  const std::string path = libraryPathText(file.path);
  const std::u8string name = file.path.filename().u8string();
  // Until commit() below, none of the delete, the file row or the session rows is committed.
  SqliteTransaction transaction(_database);
  // Replacing the row drops the old sessions with it (ON DELETE CASCADE); notes stay, they are
  // kept by content.
  _deleteFile->bind(1, path).run();
  _insertFile->bind(1, path)
      .bind(2, std::string_view(reinterpret_cast<const char*>(name.data()), name.size()))
      .bind(3, file.size)
      .bind(4, file.modifiedNs)
      .bind(5, file.sha256)
      .bind(6, file.problem)
      .run();
  // The id of the file row just inserted; every session row below points at it.
  const std::int64_t fileId = _database.lastInsertId();
  // All 18 parameters are bound on each pass, parameter 16 included, so no value carries over from
  // the previous session.
  SqliteStatement& insert = *_insertSession;
  for (const IndexedSession& session : file.sessions) {
    insert.bind(1, fileId)
        .bind(2, session.sessionId)
        .bind(3, session.startedAtUs)
        .bind(4, session.durationUs)
        .bind(5, session.samples)
        .bind(6, session.deviceName)
        .bind(7, session.firmware)
        .bind(8, session.configurationJson)
        .bind(9, session.targetRpm)
        .bind(10, session.rmsErrorRpm)
        .bind(11, session.within2Percent)
        .bind(12, session.worstDroopRpm)
        .bind(13, session.settlingUs)
        .bind(14, session.saturatedFraction)
        .bind(15, session.linkErrorRate);
    // Three states: 1 when it agrees, 0 when it does not, NULL when unknown.
    if (session.opticalAgrees) {
      insert.bind(16, std::int64_t{*session.opticalAgrees ? 1 : 0});
    } else {
      insert.bindNull(16);
    }
    // The count is stored beside the JSON so the onlyWithFaults filter can test it without
    // parsing.
    insert.bind(17, faultList(session.faults)).bind(18, static_cast<std::int64_t>(session.faults.size())).run();
  }
  transaction.commit();
}

void FlightLibrary::setMissing(const std::vector<std::string>& paths, bool missing) {
  if (paths.empty()) {
    return;
  }
  SqliteTransaction transaction(_database);
  SqliteStatement update = _database.prepare("UPDATE files SET missing = ? WHERE path = ?");
  for (const std::string& path : paths) {
    update.bind(1, std::int64_t{missing ? 1 : 0}).bind(2, path).run();
  }
  transaction.commit();
}

std::vector<LibraryEntry> FlightLibrary::sessions(const LibraryQuery& query) {
  // The subquery names an earlier file with the same hash and no problem. The lowest id wins, so
  // of several copies the first one indexed is the original and the rest point at it. WHERE 1 lets
  // every filter below start with AND.
  std::string sql =
      "SELECT s.id, f.path, f.file_name, f.size, f.modified_ns, f.sha256, f.missing, "
      "(SELECT d.path FROM files d WHERE d.sha256 = f.sha256 AND d.id < f.id AND d.problem IS NULL "
      "ORDER BY d.id LIMIT 1), "
      "s.session_key, s.started_at_us, s.duration_us, s.samples, s.device_name, s.firmware, s.configuration, "
      "s.target_rpm, s.rms_error_rpm, s.within_2_percent, s.worst_droop_rpm, s.settling_us, s.saturated_fraction, "
      "s.link_error_rate, s.optical_agrees, s.faults, coalesce(n.text, '') "
      "FROM sessions s JOIN files f ON f.id = s.file_id "
      "LEFT JOIN notes n ON n.sha256 = f.sha256 AND n.session_key = s.session_key WHERE 1";
  // Conditions and their values, bound in the order they were added.
  std::vector<std::variant<std::int64_t, double, std::string>> values;
  if (query.fromUs) {
    sql += " AND s.started_at_us >= ?";
    values.emplace_back(*query.fromUs);
  }
  if (query.toUs) {
    sql += " AND s.started_at_us <= ?";
    values.emplace_back(*query.toUs);
  }
  if (!query.device.empty()) {
    // The needle is lowered here with the same ASCII folding that lower() applies to the column,
    // so the match ignores ASCII case only.
    sql += " AND instr(lower(s.device_name), ?) > 0";
    values.emplace_back(asciiLower(query.device));
  }
  if (!query.text.empty()) {
    // Text matches either the file name or the note, so the same needle is bound twice, once per
    // placeholder.
    sql += " AND (instr(lower(f.file_name), ?) > 0 OR instr(lower(coalesce(n.text, '')), ?) > 0)";
    values.emplace_back(asciiLower(query.text));
    values.emplace_back(asciiLower(query.text));
  }
  if (query.onlyWithFaults) {
    sql += " AND s.fault_count > 0";
  }
  if (query.onlyWithSaturation) {
    sql += " AND s.saturated_fraction > 0";
  }
  if (query.minTargetRpm) {
    sql += " AND s.target_rpm >= ?";
    values.emplace_back(*query.minTargetRpm);
  }
  if (query.maxTargetRpm) {
    sql += " AND s.target_rpm <= ?";
    values.emplace_back(*query.maxTargetRpm);
  }
  if (!query.includeMissing) {
    sql += " AND f.missing = 0";
  }
  // Sessions without the figure go last whichever the direction; ties keep a stable order.
  const std::string column(sortColumn(query.sortKey));
  // Example: sorting by rmsError descending gives ORDER BY (s.rms_error_rpm IS NULL),
  // s.rms_error_rpm DESC, f.path, s.session_key. The IS NULL term is 0 for rows that have a value,
  // so those sort first.
  sql += " ORDER BY (" + column + " IS NULL), " + column + (query.descending ? " DESC" : " ASC") +
         ", f.path, s.session_key";

  SqliteStatement select = _database.prepare(sql);
  // Parameters are numbered from 1 in the order the conditions added them, which matches the ?
  // placeholders from left to right.
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::visit([&](const auto& value) { select.bind(static_cast<int>(i + 1), value); }, values[i]);
  }
  std::vector<LibraryEntry> entries;
  std::optional<JsonParser> parser;
  while (select.step()) {
    LibraryEntry entry;
    entry.id = select.integer(0);
    entry.path = libraryPath(select.text(1));
    entry.fileName = select.text(2);
    entry.fileSize = select.integer(3);
    entry.modifiedNs = select.integer(4);
    entry.sha256 = select.text(5);
    entry.missing = select.integer(6) != 0;
    // NULL when no earlier copy exists, so the entry is not marked as a duplicate.
    if (!select.isNull(7)) {
      entry.duplicateOf = libraryPath(select.text(7));
    }
    IndexedSession& session = entry.session;
    session.sessionId = select.text(8);
    session.startedAtUs = select.optionalInteger(9);
    session.durationUs = select.integer(10);
    session.samples = select.integer(11);
    session.deviceName = select.text(12);
    session.firmware = select.text(13);
    session.configurationJson = select.text(14);
    session.targetRpm = select.optionalReal(15);
    session.rmsErrorRpm = select.optionalReal(16);
    session.within2Percent = select.optionalReal(17);
    session.worstDroopRpm = select.optionalReal(18);
    session.settlingUs = select.optionalInteger(19);
    session.saturatedFraction = select.optionalReal(20);
    session.linkErrorRate = select.optionalReal(21);
    if (!select.isNull(22)) {
      session.opticalAgrees = select.integer(22) != 0;
    }
    session.faults = faultsFrom(select.text(23), parser);
    entry.note = select.text(24);
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<InvalidLibraryFile> FlightLibrary::invalidFiles() {
  std::vector<InvalidLibraryFile> files;
  SqliteStatement select =
      _database.prepare("SELECT path, problem, missing FROM files WHERE problem IS NOT NULL ORDER BY path");
  while (select.step()) {
    files.push_back({libraryPath(select.text(0)), select.text(1), select.integer(2) != 0});
  }
  return files;
}

bool FlightLibrary::setNote(std::int64_t sessionId, const std::string& text) {
  SqliteStatement find = _database.prepare(
      "SELECT f.sha256, s.session_key FROM sessions s JOIN files f ON f.id = s.file_id WHERE s.id = ?");
  find.bind(1, sessionId);
  if (!find.step()) {
    return false;
  }
  // The note is keyed by content hash and session key, not by this row id, so it stays with the
  // session after re-indexing or a move.
  const std::string sha256 = find.text(0);
  const std::string sessionKey = find.text(1);
  // Saving an empty text removes the note rather than storing an empty one.
  if (text.empty()) {
    _database.prepare("DELETE FROM notes WHERE sha256 = ? AND session_key = ?")
        .bind(1, sha256)
        .bind(2, sessionKey)
        .run();
  } else {
    _database.prepare("INSERT OR REPLACE INTO notes (sha256, session_key, text) VALUES (?, ?, ?)")
        .bind(1, sha256)
        .bind(2, sessionKey)
        .bind(3, text)
        .run();
  }
  return true;
}

std::vector<LibraryNote> FlightLibrary::notes() {
  std::vector<LibraryNote> notes;
  // A note whose content is indexed under several paths appears once per path. Notes whose content
  // is no longer indexed are left out by the inner joins.
  SqliteStatement select = _database.prepare(
      "SELECT f.path, s.session_key, s.started_at_us, n.text FROM notes n "
      "JOIN files f ON f.sha256 = n.sha256 JOIN sessions s ON s.file_id = f.id AND s.session_key = n.session_key "
      "ORDER BY s.started_at_us, f.path, s.session_key");
  while (select.step()) {
    notes.push_back({libraryPath(select.text(0)), select.text(1), select.optionalInteger(2), select.text(3)});
  }
  return notes;
}

}  // namespace vorq
