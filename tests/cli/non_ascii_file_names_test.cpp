// File names that are not ASCII, through the vorq file commands: read, named in what they
// print, and written to.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "container/vorq_telemetry_exporter.h"
#include "support/scratch_folder.h"
#include "support/vorq_samples.h"

namespace vorq {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(NonAsciiFileNamesTest, RoundTripThroughValidateInfoAndExport) {
  // The flight has no identity and three samples, and the same bytes are written under every name.
  const testing::ScratchFolder folder;
  const std::vector<std::uint8_t> flight =
      VorqTelemetryExporter::encode(FlightConfiguration{}, std::nullopt, testing::realisticSamples(3), std::nullopt,
                                    "simulator", UtcTime(std::chrono::seconds(1'740'819'907)));
  struct Case {
    std::string path;
    std::string fileName;
  };
  // path is relative to the scratch folder; fileName is what the commands print, which is only the
  // last component of the path.
  const Case cases[] = {
      {"vuelo_año_ñandú.vorq", "vuelo_año_ñandú.vorq"},
      {"Ωmega.vorq", "Ωmega.vorq"},
      {"cohete 🚀.vorq", "cohete 🚀.vorq"},
      {"Piloto Ángela/prueba del día.vorq", "prueba del día.vorq"},
  };
  // The folder of the last case must exist before a file can be written into it.
  fs::create_directory(folder.path() / fs::path(u8"Piloto Ángela"));
  for (const Case& c : cases) {
    folder.write(c.path, flight);
    // Single quotes keep a name with spaces together as one shell word.
    const std::string file = "'" + c.path + "'";
    // The path without its five-character .vorq suffix, reused as the CSV's name.
    const std::string stem = c.path.substr(0, c.path.size() - 5);

    const testing::CommandResult validate = folder.run("'" VORQ_CLI_PATH "' validate " + file);
    EXPECT_EQ(validate.exitCode, 0) << validate.err;
    EXPECT_EQ(validate.out, c.fileName + ": archivo Vorq válido, 1 sesión, 3 muestras\n");

    const testing::CommandResult info = folder.run("'" VORQ_CLI_PATH "' info --json " + file);
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_THAT(info.out, HasSubstr("\"fileName\": \"" + c.fileName + "\""));

    const testing::CommandResult csv = folder.run("'" VORQ_CLI_PATH "' export-csv " + file + " -o '" + stem + ".csv'");
    EXPECT_EQ(csv.exitCode, 0) << csv.err;
    // export-csv reports what it wrote on standard error and leaves standard output for nothing.
    EXPECT_EQ(csv.err, "Sesión session-0001: 3 muestras en " + stem + ".csv\n");
    EXPECT_THAT(folder.read(stem + ".csv"), StartsWith("elapsed_us,sequence,motor.target_rpm,"));
  }
}

}  // namespace
}  // namespace vorq
