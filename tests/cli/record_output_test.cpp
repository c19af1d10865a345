// Where vorq record writes: a full disk or a read-only folder must cost the user neither the old
// file nor a stray temporary file, and the reason comes in Spanish first.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "support/command_runner.h"
#include "support/small_disk.h"

namespace vorq {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(RecordOutputTest, AFailedSaveKeepsTheOldFileAndLeavesNoTemporaryFile) {
  struct Case {
    std::string name;
    std::function<bool(testing::SmallDisk&)> spoil;
    std::string reason;
  };
  const Case cases[] = {
      // One page: the old file fills it.
      {"disco lleno", [](testing::SmallDisk&) { return true; }, "(No space left on device)"},
      {"carpeta de solo lectura", [](testing::SmallDisk& disk) { return disk.makeReadOnly(); }, ")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::SmallDisk disk(4096);
    if (!disk.available()) {
      GTEST_SKIP() << "montar un disco pequeño requiere ser root";
    }
    const std::filesystem::path target = disk.path() / "vuelo.vorq";
    std::ofstream(target, std::ios::binary) << "vuelo anterior";
    ASSERT_TRUE(c.spoil(disk));

    const testing::CommandResult run = testing::runCommand(
        VORQ_CLI_PATH, {"record", "--source", "simulator", "--seconds", "0.5", "-o", target.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err,
                StartsWith("No se pudo guardar la sesión Vorq: no se pudo escribir " + target.string() + " ("));
    EXPECT_THAT(run.err, HasSubstr(c.reason));
    EXPECT_EQ(testing::readWholeFile(target), "vuelo anterior");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk.path()), std::filesystem::directory_iterator()), 1)
        << "a temporary file was left behind";
  }
}

}  // namespace
}  // namespace vorq
