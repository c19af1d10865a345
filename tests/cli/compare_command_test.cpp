// vorq compare, run as users run it, on written files and on simulator recordings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "container/json_parser.h"
#include "container/vorq_telemetry_exporter.h"
#include "support/parsed_json.h"
#include "support/scratch_folder.h"
#include "support/vorq_samples.h"

namespace vorq {
namespace {

using testing::keysOf;
using testing::parseJson;

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Only the target RPM varies between calls; every other field keeps its default, and those
// defaults still appear as values when a file without a configuration is compared.
FlightConfiguration configuration(std::int64_t targetRpm) {
  FlightConfiguration configuration;
  configuration.flightDelayS = 10;
  configuration.flightDurationS = 240;
  configuration.motorTargetRpm = targetRpm;
  configuration.motorPoles = 14;
  configuration.escDshotLimit = 1800;
  return configuration;
}

// 30 s sampled every 100 ms: `delayRows` of delay, then the ramp and governed flight of a
// realistic recording (steady from its row 51 on).
std::vector<std::uint8_t> flight(const std::optional<FlightConfiguration>& configuration, std::size_t delayRows,
                                 std::uint32_t seed = 7) {
  // The seed changes the noise of the 300 rows, so files built with different seeds give different
  // figures, such as the RMS error.
  std::vector<TelemetrySample> samples = testing::realisticSamples(300, seed);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Elapsed is overwritten to i × 100 ms whatever realisticSamples set, so 300 rows span 30 s
    // and row n starts at n/10 s.
    samples[i].elapsed = std::chrono::microseconds(static_cast<std::int64_t>(i) * 100'000);
    // Only the state changes, so the delay rows move the motor start but not the steady moment.
    // With 20 delay rows the motor starts at 2.0 s, which compare reports as a shift of −2.00 s.
    if (i < delayRows) samples[i].state = TimerState::delay;
  }
  // The fixed start time and source keep the encoded bytes the same on every run.
  return VorqTelemetryExporter::encode(configuration, std::nullopt, samples, std::nullopt, "simulator",
                                       UtcTime(std::chrono::seconds(1'740'819'907)));
}

class CompareCommandTest : public ::testing::Test {
 protected:
  // The command goes to the shell as one string, so the CLI path is single-quoted; the arguments
  // follow unquoted and split at spaces. The relative file names the tests pass resolve against
  // the scratch folder.
  testing::CommandResult vorq(const std::string& arguments) const {
    return _folder.run("'" VORQ_CLI_PATH "' " + arguments);
  }

  testing::ScratchFolder _folder;
};

TEST_F(CompareCommandTest, TextTablesListTheDifferingSettingsAndTheFiguresAgainstTheReference) {
  _folder.write("antes.vorq", flight(configuration(8000), 20, 7));
  _folder.write("despues.vorq", flight(configuration(8500), 30, 8));
  // The second argument picks its session by a colon suffix; the first has none and shows as
  // session-0001 in the output.
  const testing::CommandResult run = vorq("compare antes.vorq despues.vorq:session-0001");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The first session is the reference. Each shift is minus the motor start: 20 delay rows give
  // −2.00 s and 30 rows give −3.00 s. The minus sign is U+2212, not an ASCII hyphen.
  EXPECT_THAT(run.out, HasSubstr("Sesiones comparadas (alineadas por arranque del motor):\n"
                                 "  1  antes.vorq · session-0001    desplazamiento −2.00 s  (referencia)\n"
                                 "  2  despues.vorq · session-0001  desplazamiento −3.00 s\n"));
  // Only the target RPM differs between 8000 and 8500, so the table has a single setting row under
  // session numbers 1 and 2.
  EXPECT_THAT(run.out, HasSubstr("Diferencias de configuración:\n"
                                 "  Ajuste    1         2\n"
                                 "  Objetivo  8000 rpm  8500 rpm\n"));
  EXPECT_THAT(run.out, HasSubstr("Cifras del análisis:\n  Cifra "));
  EXPECT_THAT(run.out, HasSubstr("  Fallos             0         0\n"));
  // Each later session's value carries its change against the first.
  EXPECT_THAT(run.out, ::testing::ContainsRegex("  Error RMS +[0-9]+ rpm +[0-9]+ rpm \\((−|\\+)?[0-9]+ %\\)\n"));
  EXPECT_THAT(run.out,
              ::testing::ContainsRegex("  Dentro de ± 2 % +[0-9.]+ % +[0-9.]+ % \\((−|\\+)?[0-9.]+ puntos\\)\n"));
}

TEST_F(CompareCommandTest, JsonGivesTheSessionsTheDifferencesAndTheFigures) {
  _folder.write("antes.vorq", flight(configuration(8000), 20, 7));
  _folder.write("sin-config.vorq", flight(std::nullopt, 0, 8));
  _folder.write("igual.vorq", flight(configuration(8000), 0, 9));
  // One file has no configuration at all, and --align steady anchors every session on its steady
  // moment.
  const testing::CommandResult run = vorq("compare antes.vorq sin-config.vorq igual.vorq --json --align steady");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const JsonValue document = parseJson(run.out);
  // ElementsAre checks key order too, so the JSON keeps this member order.
  EXPECT_THAT(keysOf(document), ElementsAre("alignment", "sessions", "configurationDifferences", "figures"));
  EXPECT_EQ(*document.find("alignment"), JsonValue("steady"));

  const JsonArray& sessions = document.find("sessions")->array();
  ASSERT_EQ(sessions.size(), 3u);
  EXPECT_THAT(keysOf(sessions[0]), ElementsAre("file", "id", "shiftUs", "anchored"));
  EXPECT_EQ(*sessions[1].find("file"), JsonValue("sin-config.vorq"));
  EXPECT_EQ(*sessions[1].find("id"), JsonValue("session-0001"));
  for (const JsonValue& session : sessions) {
    // Steady starts at row 51 in each recording, and 51 × 100 ms = 5,100,000 µs, whatever the
    // number of delay rows.
    EXPECT_EQ(*session.find("shiftUs"), JsonValue(-5'100'000)) << "steady from row 51 in every flight";
  }

  // The file without a configuration lacks every key: each differs, null for it.
  const JsonValue& differences = *document.find("configurationDifferences");
  EXPECT_THAT(keysOf(differences),
              ElementsAre("flight.delay_s", "flight.duration_s", "motor.target_rpm", "motor.kv_rpm_per_v",
                          "motor.poles", "battery.cells", "motor.ramp_profile", "esc.dshot_limit",
                          "diagnostics.lab_mode", "diagnostics.lab_flags"));
  // Each difference lists one value per session in argument order, with a JSON null for the
  // session that has no configuration.
  EXPECT_EQ(*differences.find("motor.target_rpm"), JsonValue(JsonArray{JsonValue(8000), JsonValue(), JsonValue(8000)}));

  const JsonValue& figures = *document.find("figures");
  EXPECT_THAT(keysOf(figures),
              ElementsAre("rmsErrorRpm", "within2Percent", "maxDroopRpm", "settlingTimeUs", "saturatedFraction",
                          "linkErrorRate", "opticalMedianDeviationPercent", "faults"));
  EXPECT_EQ(*figures.find("faults"), JsonValue(JsonArray{JsonValue(0), JsonValue(0), JsonValue(0)}));
  const JsonArray& rms = figures.find("rmsErrorRpm")->array();
  ASSERT_EQ(rms.size(), 3u);
  EXPECT_TRUE(rms[0].isReal());
  // Seeds 7 and 8 give different noise, so their RMS errors differ.
  EXPECT_NE(rms[0], rms[1]) << "different noise, different error";
}

TEST_F(CompareCommandTest, SameConfigurationSaysSoAndAlignmentsShiftAsAsked) {
  _folder.write("a.vorq", flight(configuration(8000), 20, 7));
  _folder.write("b.vorq", flight(configuration(8000), 0, 8));
  struct Case {
    const char* align;
    const char* shifts;
  };
  // Without --align the output matches --align motor. b.vorq has no delay rows, so its motor start
  // is at 0 and its shift is 0.00 s under motor and start alignment.
  const Case cases[] = {
      {"", "desplazamiento −2.00 s  (referencia)\n  2  b.vorq · session-0001  desplazamiento 0.00 s\n"},
      {" --align motor", "desplazamiento −2.00 s  (referencia)\n  2  b.vorq · session-0001  desplazamiento 0.00 s\n"},
      {" --align start", "desplazamiento 0.00 s  (referencia)\n  2  b.vorq · session-0001  desplazamiento 0.00 s\n"},
      {" --align steady", "desplazamiento −5.10 s  (referencia)\n  2  b.vorq · session-0001  desplazamiento −5.10 s\n"},
  };
  for (const Case& c : cases) {
    const testing::CommandResult run = vorq(std::string("compare a.vorq b.vorq") + c.align);
    ASSERT_EQ(run.exitCode, 0) << c.align << run.err;
    EXPECT_THAT(run.out, HasSubstr(c.shifts)) << c.align;
    // Both files use configuration(8000), so every alignment reports that the configurations do
    // not differ.
    EXPECT_THAT(run.out, HasSubstr("\nSin diferencias de configuración\n")) << c.align;
  }
}

// A session that never started its motor is aligned on its recording start, and says so.
TEST_F(CompareCommandTest, SessionWithoutTheMomentFallsBackToItsRecordingStart) {
  _folder.write("a.vorq", flight(configuration(8000), 20));
  // 300 delay rows cover the whole recording, so the motor never starts; the session gets shift 0
  // and "anchored": false in JSON.
  _folder.write("parado.vorq", flight(configuration(8000), 300));
  const testing::CommandResult text = vorq("compare a.vorq parado.vorq");
  ASSERT_EQ(text.exitCode, 0) << text.err;
  EXPECT_THAT(text.out, HasSubstr("desplazamiento 0.00 s   (sin arranque del motor: alineada por el inicio de la "
                                  "grabación)\n"));
  const JsonValue json = parseJson(vorq("compare a.vorq parado.vorq --json").out);
  EXPECT_EQ(*json.find("sessions")->array().at(1).find("anchored"), JsonValue(false));
}

TEST_F(CompareCommandTest, FileNamesWithColonsAndSessionSuffixes) {
  _folder.write("a.vorq", flight(configuration(8000), 20));
  // A colon inside a file name must still work, with or without a session suffix after it.
  _folder.write("vuelo:2.vorq", flight(configuration(8500), 20));
  struct Case {
    std::string arguments;
    int exitCode;
    std::string says;
  };
  const Case cases[] = {
      {"compare a.vorq vuelo:2.vorq", 0, "vuelo:2.vorq · session-0001"},
      {"compare a.vorq vuelo:2.vorq:session-0001", 0, "vuelo:2.vorq · session-0001"},
      {"compare a.vorq:session-0001 a.vorq", 0, "Sin diferencias de configuración"},
      {"compare a.vorq a.vorq:session-0009", 1,
       "vorq compare: el archivo a.vorq no tiene ninguna sesión session-0009\n"},
      {"compare a.vorq falta.vorq:session-0001", 2,
       "No se pudo abrir el archivo Vorq: no se pudo leer "
       "falta.vorq:session-0001: el archivo no existe\n"},
      {"compare a.vorq", 2, "hacen falta al menos dos sesiones"},
      {"compare", 2, "faltan los archivos"},
      {"compare a.vorq a.vorq a.vorq a.vorq a.vorq a.vorq a.vorq", 2, "como mucho 6 sesiones"},
      {"compare a.vorq a.vorq --align tarde", 2, "--align debe ser start, motor o steady, no tarde"},
  };
  for (const Case& c : cases) {
    const testing::CommandResult run = vorq(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.err;
    // Successful runs are checked on standard output and failures on standard error.
    EXPECT_THAT(run.exitCode == 0 ? run.out : run.err, HasSubstr(c.says)) << c.arguments;
  }
}

}  // namespace
}  // namespace vorq
