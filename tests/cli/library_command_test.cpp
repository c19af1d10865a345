// vorq library on folders of recordings, with the database in a data folder of the test's own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "container/json_parser.h"
#include "container/vorq_telemetry_exporter.h"
#include "library/sqlite_database.h"
#include "support/command_runner.h"
#include "support/scratch_folder.h"
#include "support/vorq_samples.h"

namespace vorq {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

class LibraryCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Child processes inherit VORQ_DATA_DIR, so the default database lands in "datos" inside this
    // test's scratch folder, replacing any value already set.
    setenv("VORQ_DATA_DIR", (_data.path() / "datos").c_str(), 1);
    fs::create_directories(_flights);
  }
  // Unsetting the variable keeps this test's data folder from leaking into later tests in the same
  // process.
  void TearDown() override { unsetenv("VORQ_DATA_DIR"); }

  static testing::CommandResult vorq(const std::vector<std::string>& arguments) {
    return testing::runCommand(VORQ_CLI_PATH, arguments);
  }

  void record(const std::string& name, std::int64_t day, const std::string& device, std::int64_t targetRpm,
              bool fault = false) const {
    // Seeding with the day gives each recording different noise.
    std::vector<TelemetrySample> samples = testing::realisticSamples(120, static_cast<std::uint32_t>(day));
    if (fault) {
      // One fault at row 80 is what makes a recording match the con-fallos condition.
      samples[80].faultReason = FaultReason::telemetryLost;
    }
    FlightConfiguration configuration;
    configuration.motorTargetRpm = targetRpm;
    const DeviceIdentity identity{.hardwareId = 1,
                                  .modelCode = 4,
                                  .advertisedName = device,
                                  .firmwareVersion = "4.2",
                                  .telemetryProtocolVersion = 1};
    // Each file starts at noon UTC, a given number of days after a fixed base date. The list and
    // CSV tests expect the start time that day 1 produces.
    const std::vector<std::uint8_t> bytes =
        VorqTelemetryExporter::encode(configuration, identity, samples, std::nullopt, "serial",
                                      UtcTime(std::chrono::sys_days(std::chrono::year(2026) / 3 / 1) +
                                              std::chrono::days(day) + std::chrono::hours(12)));
    // Parent folders are created so names with a subfolder, such as marzo/ñandú.vorq, can be
    // written.
    fs::create_directories((_flights / name).parent_path());
    std::ofstream(_flights / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // The file names `list --json` prints, in its order.
  static std::vector<std::string> listedNames(const std::string& json) {
    // The parser gets a view of only the JSON text, but kJsonPadding spaces follow it in memory
    // inside padded.
    std::string padded = json + std::string(kJsonPadding, ' ');
    JsonParser parser;
    JsonValue rows;
    EXPECT_EQ(parser.parse(std::string_view(padded).substr(0, json.size()), rows), JsonParser::Outcome::parsed);
    std::vector<std::string> names;
    // A result that is not an array gives an empty list of names instead of failing.
    for (const JsonValue& row : rows.isArray() ? rows.array() : JsonArray{}) {
      names.push_back(row.find("fileName")->text());
    }
    return names;
  }

  testing::ScratchFolder _data;
  fs::path _flights = _data.path() / "vuelos";
};

TEST_F(LibraryCommandTest, AddScanAndListKeepTheIndexInTheDataFolder) {
  record("marzo/ñandú.vorq", 1, "Vorq_KYR_V4 Ala", 11500, true);
  record("abril.vorq", 40, "Vorq_KYR_V4 Cola", 9000);
  // The broken file counts as new in the scan and gets an error line, but it never shows in the
  // list.
  std::ofstream(_flights / "roto.vorq") << "no es un zip";

  const testing::CommandResult add = vorq({"library", "add", _flights.string()});
  EXPECT_EQ(add.exitCode, 0) << add.err;
  EXPECT_THAT(add.out, HasSubstr("Carpeta añadida: " + _flights.string() + "\n"));
  const testing::CommandResult scan = vorq({"library", "scan"});
  EXPECT_EQ(scan.exitCode, 0) << scan.err;
  EXPECT_THAT(scan.out, HasSubstr("Biblioteca actualizada: 3 nuevos, 0 cambiados, 0 sin cambios, 0 desaparecidos\n"));
  EXPECT_THAT(scan.out, HasSubstr((_flights / "roto.vorq").string() +
                                  ": Archivo Vorq no válido: El archivo no es un contenedor Vorq legible\n"));
  EXPECT_TRUE(fs::exists(_data.path() / "datos" / "biblioteca.sqlite"));

  const testing::CommandResult list = vorq({"library", "list", "--json"});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  // The default order puts day 1 before day 40, even though abril sorts first by name.
  EXPECT_EQ(listedNames(list.out), (std::vector<std::string>{"ñandú.vorq", "abril.vorq"}));
  // The members are matched as substrings, so the checks depend on the list's JSON spacing; the
  // faults entry also fixes the indentation of the array items.
  for (const char* member :
       {"\"path\": \"", "\"sha256\": \"", "\"device\": \"Vorq_KYR_V4 Ala\"", "\"firmware\": \"4.2\"",
        "\"startedAtUtc\": \"2026-03-02T12:00:00.000Z\"", "\"samples\": 120", "\"motor.target_rpm\": 11500",
        "\"targetRpm\": 11500.0", "\"rmsErrorRpm\": ", "\"within2Percent\": ", "\"worstDroopRpm\": ",
        "\"settlingUs\": ", "\"saturatedFraction\": ", "\"linkErrorRate\": ", "\"opticalAgrees\": ",
        "\"faults\": [\n      \"", "\"note\": \"\""}) {
    EXPECT_THAT(list.out, HasSubstr(member));
  }

  fs::remove(_flights / "abril.vorq");
  const testing::CommandResult again = vorq({"library", "scan"});
  // The broken file stays among the unchanged, and the removed file is counted missing and still
  // listed, marked "(no encontrado)".
  EXPECT_THAT(again.out, HasSubstr("0 nuevos, 0 cambiados, 2 sin cambios, 1 desaparecido\n"));
  EXPECT_THAT(vorq({"library", "list"}).out, HasSubstr("abril.vorq (no encontrado)"));
}

TEST_F(LibraryCommandTest, WhereConditionsAndSortOrder) {
  record("a.vorq", 1, "Vorq_KYR_V4 Ala", 11500, true);
  record("b.vorq", 20, "Vorq_KYR_V4 Cola", 9000);
  record("c.vorq", 40, "Vorq_KYR_V4 Ala", 12500);
  vorq({"library", "add", _flights.string()});
  vorq({"library", "scan"});

  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {{}, {"a.vorq", "b.vorq", "c.vorq"}},
      {{"--sort", "fecha", "--desc"}, {"c.vorq", "b.vorq", "a.vorq"}},
      {{"--where", "dispositivo=ala"}, {"a.vorq", "c.vorq"}},
      {{"--where", "con-fallos"}, {"a.vorq"}},
      {{"--where", "rpm-min=10000", "--where", "rpm-max=12000"}, {"a.vorq"}},
      // Dates alone take the whole day at each end, in local time.
      {{"--where", "desde=2026-03-21", "--where", "hasta=2026-04-10"}, {"b.vorq", "c.vorq"}},
      {{"--where", "hasta=2026-03-20"}, {"a.vorq"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"library", "list", "--json"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const testing::CommandResult run = vorq(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(listedNames(run.out), c.expected) << ::testing::PrintToString(c.options);
  }

  for (const std::vector<std::string>& wrong : {std::vector<std::string>{"--where", "color=rojo"},
                                                {"--where", "desde=ayer"},
                                                {"--where", "rpm-min=x"},
                                                {"--sort", "peso"}}) {
    std::vector<std::string> arguments{"library", "list"};
    arguments.insert(arguments.end(), wrong.begin(), wrong.end());
    const testing::CommandResult run = vorq(arguments);
    EXPECT_EQ(run.exitCode, 2) << ::testing::PrintToString(wrong);
    // Each bad condition or sort key exits with 2, and standard error quotes the value given.
    EXPECT_THAT(run.err, HasSubstr(wrong[1])) << ::testing::PrintToString(wrong);
  }
}

TEST_F(LibraryCommandTest, NotesAndExportsInADatabaseNamedWithDb) {
  // The device name holds ESC and BEL bytes, to check how list and export-csv print control
  // characters.
  record("vuelo.vorq", 1, "Vorq_KYR_V4 \x1b]0;titulo\x07", 11500);
  const std::string db = (_data.path() / "otra.sqlite").string();
  vorq({"library", "add", _flights.string(), "--db", db});
  vorq({"library", "scan", "--db", db});

  EXPECT_EQ(vorq({"library", "note", "1", "Hélice 14x7, \"viento\"", "--db", db}).exitCode, 0);
  // A note for a session id that does not exist exits with 1.
  EXPECT_EQ(vorq({"library", "note", "99", "nada", "--db", db}).exitCode, 1);
  // The note "14x7" is found by "14X7", so the text search ignores case.
  const testing::CommandResult list = vorq({"library", "list", "--where", "texto=14X7", "--db", db});
  EXPECT_THAT(list.out, HasSubstr("vuelo.vorq\tHélice 14x7, \"viento\"\n"));
  EXPECT_THAT(list.out, HasSubstr("Vorq_KYR_V4 \\x1b]0;titulo\\x07"));
  // list escapes the control bytes as \x1b and \x07, so no raw ESC reaches the terminal.
  EXPECT_THAT(list.out, Not(HasSubstr("\x1b")));
  // With --db the default database in the data folder is never created.
  EXPECT_FALSE(fs::exists(_data.path() / "datos" / "biblioteca.sqlite"));

  const std::string notes = (_data.path() / "notas.csv").string();
  EXPECT_EQ(vorq({"library", "export-notes", "-o", notes, "--db", db}).exitCode, 0);
  // The notes CSV uses commas and CRLF, and a note with a comma or quotes is wrapped in quotes
  // with its inner quotes doubled.
  EXPECT_EQ(testing::readWholeFile(notes),
            "path,sessionId,startedAtUtc,note\r\n" + (_flights / "vuelo.vorq").string() +
                ",session-0001,2026-03-02T12:00:00.000Z,\"Hélice 14x7, \"\"viento\"\"\"\r\n");
  const std::string sessions = (_data.path() / "sesiones.csv").string();
  EXPECT_EQ(vorq({"library", "export-csv", "-o", sessions, "--db", db}).exitCode, 0);
  const std::string csv = testing::readWholeFile(sessions);
  EXPECT_THAT(csv, HasSubstr("id,path,fileName,fileSize,sha256,missing,duplicateOf,sessionId,startedAtUtc,"));
  EXPECT_THAT(csv, HasSubstr(",session-0001,2026-03-02T12:00:00.000Z,"));
  // The session CSV keeps the device name's raw control bytes, and it embeds the configuration
  // JSON as one quoted field with doubled quotes.
  EXPECT_THAT(csv, HasSubstr(",120,Vorq_KYR_V4 \x1b]0;titulo\x07,4.2,\"{\"\"flight.delay_s\"\":0,"));
}

TEST_F(LibraryCommandTest, ADatabaseFromANewerStationIsRefusedUntouched) {
  const fs::path db = _data.path() / "nueva.sqlite";
  ASSERT_EQ(vorq({"library", "add", _flights.string(), "--db", db.string()}).exitCode, 0);
  {
    SqliteDatabase database(db, false);
    // Setting user_version to 7 marks the file as built by a newer schema. Journal mode DELETE
    // keeps the whole database in the one file that is compared byte for byte below.
    database.execute("PRAGMA journal_mode = DELETE; PRAGMA user_version = 7");
  }
  const std::string before = testing::readWholeFile(db);
  // scan must refuse with exit 2 and name schema 7, before it writes anything.
  const testing::CommandResult run = vorq({"library", "scan", "--db", db.string()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_THAT(run.err, HasSubstr("es de una versión más reciente de la estación (esquema 7"));
  // The file's bytes must be identical after the refused scan.
  EXPECT_EQ(testing::readWholeFile(db), before);
}

}  // namespace
}  // namespace vorq
