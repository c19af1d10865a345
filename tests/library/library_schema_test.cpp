// The library's database file across station versions: older ones are brought forward with
// their rows, newer ones are refused and left exactly as they were.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "library/library_schema.h"
#include "library_fixture.h"
#include "support/command_runner.h"

namespace vorq {
namespace {

using ::testing::HasSubstr;

class LibrarySchemaTest : public testing::LibraryFixture {
 protected:
  // Opens a connection for this statement alone and closes it on return, so no handle is held
  // while a FlightLibrary opens the same file.
  void execute(const std::string& sql) const {
    SqliteDatabase database(databasePath(), true);
    database.execute(sql);
  }

  // Reads the stored schema version through its own short-lived connection, so it can be checked
  // both before and after a FlightLibrary migrates the file.
  [[nodiscard]] int version() const {
    SqliteDatabase database(databasePath(), false);
    return librarySchemaVersion(database);
  }
};

TEST_F(LibrarySchemaTest, ANewDatabaseGetsTheCurrentSchema) {
  FlightLibrary library(databasePath());
  // addFolder returns true only for a folder not yet present. The same path with a trailing
  // separator returns false and leaves folders() with one entry.
  EXPECT_TRUE(library.addFolder(_recordings));
  EXPECT_FALSE(library.addFolder(_recordings / ""));
  EXPECT_EQ(library.folders(), std::vector{_recordings});
  EXPECT_EQ(version(), kLibrarySchemaVersion);
}

// A database written before notes existed: its folders and indexed sessions survive, and the
// notes the later step adds work on them.
TEST_F(LibrarySchemaTest, AFirstVersionDatabaseIsMigratedWithItsRows) {
  {
    // The scope closes the library before its database is rewritten by hand.
    FlightLibrary library(databasePath());
    library.addFolder(_recordings);
  }
  const std::string sha = std::string(64, 'a');
  // Rolls the current schema back to its first version: drops the notes table and three indexes,
  // inserts one file row and one session row by hand, and sets user_version to 1.
  execute(
      "DROP TABLE notes; DROP INDEX files_by_sha256; DROP INDEX sessions_by_file; DROP INDEX sessions_by_start;"
      "INSERT INTO files (path, file_name, size, modified_ns, sha256) VALUES ('/v/a.vorq', 'a.vorq', 10, 20, '" +
      sha +
      "');"
      "INSERT INTO sessions (file_id, session_key, started_at_us, duration_us, samples, device_name, firmware, "
      "configuration, faults, fault_count) VALUES (1, 's1', 5, 6, 7, 'V4', '1.0', '{}', '[]', 0);"
      "PRAGMA user_version = 1;");
  ASSERT_EQ(version(), 1);

  // Opening runs the migration. The folder, the file and the session rows survive, and setNote
  // works on the migrated row, so the notes table was recreated.
  FlightLibrary library(databasePath());
  EXPECT_EQ(version(), kLibrarySchemaVersion);
  EXPECT_EQ(library.folders(), std::vector{_recordings});
  const std::vector<LibraryEntry> entries = library.sessions({});
  ASSERT_EQ(entries.size(), 1U);
  EXPECT_EQ(entries[0].path, "/v/a.vorq");
  EXPECT_EQ(entries[0].session.samples, 7);
  EXPECT_TRUE(library.setNote(entries[0].id, "hélice 14x7"));
  EXPECT_EQ(library.sessions({})[0].note, "hélice 14x7");
}

// One way of making a database the library must refuse, and a part of the error text that refusal
// must contain.
struct RefusedDatabase {
  const char* name;
  // Makes the file at the path.
  void (*make)(const std::filesystem::path&);
  const char* message;
};

class RefusedDatabaseTest : public LibrarySchemaTest, public ::testing::WithParamInterface<RefusedDatabase> {};

// The file's bytes are compared before and after the failed open, and no -wal file may appear, so
// the refusal must not write to the file at all.
TEST_P(RefusedDatabaseTest, IsRefusedAndNeverModified) {
  GetParam().make(databasePath());
  const std::string before = testing::readWholeFile(databasePath());
  try {
    FlightLibrary library(databasePath());
    FAIL() << "opened";
  } catch (const LibraryError& error) {
    EXPECT_THAT(error.what(), HasSubstr(GetParam().message));
  }
  EXPECT_EQ(testing::readWholeFile(databasePath()), before);
  EXPECT_FALSE(std::filesystem::exists(databasePath().string() + "-wal"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedDatabaseTest,
    ::testing::Values(RefusedDatabase{"newer",
                                      [](const std::filesystem::path& path) {
                                        {
                                          // The database is made by the current code and then
                                          // bumped to schema 99. journal_mode = DELETE takes it
                                          // out of WAL mode, so any -wal file found later comes
                                          // from the refused open.
                                          FlightLibrary library(path);
                                          library.addFolder("/vuelos");
                                        }
                                        SqliteDatabase database(path, false);
                                        database.execute("PRAGMA journal_mode = DELETE; PRAGMA user_version = 99");
                                      },
                                      "es de una versión más reciente de la estación (esquema 99"},
                      RefusedDatabase{
                          "notADatabase",
                          [](const std::filesystem::path& path) { std::ofstream(path) << std::string(4096, 'x'); },
                          "no es una biblioteca de vuelos"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vorq
