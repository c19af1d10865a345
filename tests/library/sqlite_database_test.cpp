// The thin layer over SQLite the library keeps its statements in.
#include <gtest/gtest.h>

#include "library/sqlite_database.h"
#include "library_fixture.h"

namespace vorq {
namespace {

class SqliteDatabaseTest : public testing::LibraryFixture {};

// The library keeps its statements for the whole scan: one that failed must run with the
// values bound next, not with those of the row that failed.
TEST_F(SqliteDatabaseTest, AKeptStatementTakesNewValuesAfterAFailedRun) {
  SqliteDatabase database(databasePath(), true);
  database.execute("CREATE TABLE numbers (value INTEGER UNIQUE)");
  SqliteStatement insert = database.prepare("INSERT INTO numbers (value) VALUES (?)");

  insert.bind(1, std::int64_t{1}).run();
  EXPECT_THROW(insert.bind(1, std::int64_t{1}).run(), LibraryError);
  insert.bind(1, std::int64_t{2}).run();

  SqliteStatement values =
      database.prepare("SELECT group_concat(value, ',') FROM (SELECT value FROM numbers ORDER BY value)");
  ASSERT_TRUE(values.step());
  EXPECT_EQ(values.text(0), "1,2");
}

}  // namespace
}  // namespace vorq
