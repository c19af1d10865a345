// vorq report, run as users run it, on a simulator recording and on written files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "analysis/flight_analysis.h"
#include "container/json_parser.h"
#include "container/vorq_telemetry_exporter.h"
#include "container/vorq_telemetry_reader.h"
#include "support/parsed_json.h"
#include "support/scratch_folder.h"
#include "support/vorq_samples.h"

namespace vorq {
namespace {

using testing::keysOf;
using testing::parseJson;

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Takes the last value of a cumulative integer channel minus its first; for example, a counter
// going from 100 to 400 gives 300.
std::int64_t increaseOf(const VorqTelemetrySession& session, std::string_view channel) {
  const auto column = static_cast<std::size_t>(session.channelIndex(channel));
  return session.samples.back().values[column].integer() - session.samples.front().values[column].integer();
}

class ReportCommandTest : public ::testing::Test {
 protected:
  // 35 s of the simulator, recorded once for the whole suite: it takes that long to record.
  static void SetUpTestSuite() {
    // Allocated on the heap and held in a static so the 35 s recording is made once and shared by
    // every test in the suite; `TearDownTestSuite` deletes it.
    _recording = new testing::ScratchFolder();
    // The program path is single-quoted for the shell; `run` executes in the scratch folder, so
    // sim.vorq is created there.
    const testing::CommandResult record =
        _recording->run("'" VORQ_CLI_PATH "' record --source simulator --seconds 35 -o sim.vorq");
    ASSERT_EQ(record.exitCode, 0) << record.err;
  }
  static void TearDownTestSuite() {
    delete _recording;
    _recording = nullptr;
  }

  // Decodes the shared recording again on each call, so every test gets its own copy.
  static VorqTelemetryFile simulatorFile() {
    const std::string bytes = _recording->read("sim.vorq");
    return VorqTelemetryReader::decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, "sim.vorq");
  }

  // Only the program path is quoted; `arguments` is split into words by the shell.
  testing::CommandResult vorq(const std::string& arguments, const testing::ScratchFolder& folder) const {
    return folder.run("'" VORQ_CLI_PATH "' " + arguments);
  }

  // The throttle limit set here, 1800, is what the JSON test later reads back as `limitDshot`.
  static std::vector<std::uint8_t> writtenFlight(std::size_t rows) {
    FlightConfiguration configuration;
    configuration.escDshotLimit = 1800;
    // A fixed start time keeps the encoded file independent of the clock.
    return VorqTelemetryExporter::encode(configuration, std::nullopt, testing::realisticSamples(rows), std::nullopt,
                                         "simulator", UtcTime(std::chrono::seconds(1'740'819'907)));
  }

  static testing::ScratchFolder* _recording;
  testing::ScratchFolder _folder;
};

// The static pointer is defined here and stays null until `SetUpTestSuite` runs.
testing::ScratchFolder* ReportCommandTest::_recording = nullptr;

// The simulator accelerates for 5 s on a straight ramp to 10,500 rpm, then governs, hunting
// 160 rpm at 1.8 rad/s (0.286 Hz), one link counter growing per sample.
TEST_F(ReportCommandTest, SimulatorFlightReadsAsTheSimulatorFlies) {
  const VorqTelemetryFile file = simulatorFile();
  const VorqTelemetrySession& session = file.sessions.at(0);
  ASSERT_GE(session.duration, std::chrono::seconds(30));
  const FlightAnalysis analysis = analyseSession(session);

  // Exactly two phases: acceleration from 0 to 5,000,000 µs, and governor from there to the end of
  // the session.
  ASSERT_EQ(analysis.phases.size(), 2u);
  EXPECT_EQ(analysis.phases[0].state, "acceleration");
  EXPECT_EQ(analysis.phases[0].startUs, 0);
  EXPECT_EQ(analysis.phases[0].endUs, 5'000'000);
  EXPECT_EQ(analysis.phases[1].state, "governor");
  EXPECT_EQ(analysis.phases[1].endUs, session.duration.count());

  ASSERT_TRUE(analysis.spoolUp.has_value());
  ASSERT_TRUE(analysis.spoolUp->riseTimeUs.has_value());
  // The 10–90 % rise of a straight 5 s ramp covers 80 % of that ramp, which is 4 s; the check
  // allows 0.3 s either way.
  EXPECT_NEAR(static_cast<double>(*analysis.spoolUp->riseTimeUs), 4.0e6, 0.3e6);
  EXPECT_EQ(analysis.spoolUp->targetRpm, 10500.0);

  ASSERT_TRUE(analysis.oscillation.has_value());
  EXPECT_NEAR(analysis.oscillation->frequencyHz, 0.29, 0.02);
  // The amplitude may differ from the simulated 160 rpm by up to 24 rpm, which is 15 %.
  EXPECT_NEAR(analysis.oscillation->amplitudeRpm, 160.0, 24.0);

  // Each link figure must equal the rise of its cumulative counter channel over the session.
  EXPECT_EQ(analysis.link.validFrames, increaseOf(session, "esc.telemetry_valid_frames"));
  EXPECT_EQ(analysis.link.crcErrors, increaseOf(session, "esc.telemetry_crc_errors"));
  EXPECT_EQ(analysis.link.noResponse, increaseOf(session, "esc.telemetry_no_response"));
  // Exactly one counter grows between each pair of consecutive samples, so the three rises
  // together equal the sample count minus one.
  EXPECT_EQ(*analysis.link.validFrames + *analysis.link.crcErrors + *analysis.link.noResponse,
            static_cast<std::int64_t>(session.samples.size()) - 1)
      << "one counter grows per sample";
  EXPECT_EQ(analysis.link.sequenceGaps, 0);
  EXPECT_TRUE(analysis.faults.empty());
}

// A written flight of 30 s (accelerating, then governed with every channel) has every figure.
TEST_F(ReportCommandTest, JsonHasEveryFigureUnderItsName) {
  // 300 rows at 10 per second make 30 s of flight.
  _folder.write("vuelo.vorq", writtenFlight(300));
  const testing::CommandResult run = vorq("report vuelo.vorq --json", _folder);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const JsonValue report = parseJson(run.out);
  // `ElementsAre` on the keys also checks their order, so the order of keys in the JSON output is
  // part of what is tested.
  EXPECT_THAT(keysOf(report), ElementsAre("file", "sessions"));
  EXPECT_EQ(*report.find("file"), JsonValue("vuelo.vorq"));
  const JsonValue& session = report.find("sessions")->array().at(0);
  EXPECT_THAT(keysOf(session), ElementsAre("id", "durationUs", "samples", "phases", "tracking", "spoolUp", "throttle",
                                           "link", "optical", "faults", "degradedUs", "governor", "oscillation"));
  const JsonValue& phase = session.find("phases")->array().at(0);
  EXPECT_THAT(keysOf(phase), ElementsAre("state", "label", "startUs", "endUs", "samples"));
  EXPECT_EQ(*phase.find("label"), JsonValue("ACELERACIÓN"));
  EXPECT_THAT(keysOf(*session.find("tracking")),
              ElementsAre("samples", "meanErrorRpm", "rmsErrorRpm", "maxDroopRpm", "maxDroopAtUs", "maxOverspeedRpm",
                          "maxOverspeedAtUs", "within1Percent", "within2Percent", "minRatio", "maxRatio"));
  EXPECT_THAT(keysOf(*session.find("spoolUp")),
              ElementsAre("startUs", "targetRpm", "riseTimeUs", "overshootPercent", "settlingTimeUs"));
  EXPECT_THAT(keysOf(*session.find("throttle")),
              ElementsAre("limitDshot", "maxCommandDshot", "p95CommandDshot", "saturatedFraction", "headroomDshot"));
  EXPECT_THAT(keysOf(*session.find("link")),
              ElementsAre("validFrames", "crcErrors", "noResponse", "errorRate", "sequenceGaps", "longestGapUs"));
  EXPECT_THAT(keysOf(*session.find("optical")),
              ElementsAre("samples", "medianDeviationPercent", "p95DeviationPercent", "agrees"));
  EXPECT_THAT(keysOf(*session.find("governor")),
              ElementsAre("activeFraction", "meanOutputDshot", "meanAbsProportional", "meanIntegral"));
  EXPECT_THAT(keysOf(*session.find("oscillation")), ElementsAre("frequencyHz", "amplitudeRpm"));
  EXPECT_EQ(*session.find("throttle")->find("limitDshot"), JsonValue(1800.0));
  // 300 rows give 299 steps between samples, and 10 frames per step gives 2990.
  EXPECT_EQ(*session.find("link")->find("validFrames"), JsonValue(2990)) << "10 frames a sample";
}

TEST_F(ReportCommandTest, JsonOfTheSimulatorFlightGivesTheAnalysisFigures) {
  // Run in the shared recording's folder, where sim.vorq lives.
  const testing::CommandResult run = vorq("report sim.vorq --json", *_recording);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const JsonValue report = parseJson(run.out);
  const JsonValue& session = report.find("sessions")->array().at(0);
  const FlightAnalysis analysis = analyseSession(simulatorFile().sessions.at(0));
  // Exact equality means the JSON numbers must carry the analysis values without any rounding.
  EXPECT_EQ(*session.find("link")->find("validFrames"), JsonValue(*analysis.link.validFrames));
  EXPECT_EQ(*session.find("tracking")->find("rmsErrorRpm"), JsonValue(analysis.tracking->rmsErrorRpm));
  EXPECT_EQ(*session.find("spoolUp")->find("riseTimeUs"), JsonValue(*analysis.spoolUp->riseTimeUs));
  EXPECT_EQ(*session.find("oscillation")->find("frequencyHz"), JsonValue(analysis.oscillation->frequencyHz));
}

// Three seconds of a written flight: too short for an oscillation, no optical spool-up.
TEST_F(ReportCommandTest, FiguresThatCannotBeComputedAreNullAndADash) {
  // 30 rows cover 0 to 2.9 s, short of the 10 s of stable flight that an oscillation needs.
  _folder.write("corto.vorq", writtenFlight(30));
  const JsonValue report = parseJson(vorq("report corto.vorq --json", _folder).out);
  const JsonValue& session = report.find("sessions")->array().at(0);
  EXPECT_TRUE(session.find("oscillation")->isNull());
  EXPECT_TRUE(session.find("spoolUp")->isNull()) << "no steady sample follows the acceleration";
  EXPECT_TRUE(session.find("tracking")->isNull());
  // The sample count is still given when the other figures are null.
  EXPECT_EQ(*session.find("samples"), JsonValue(30));

  const testing::CommandResult text = vorq("report corto.vorq", _folder);
  ASSERT_EQ(text.exitCode, 0) << text.err;
  // The text report shows the session id written by the exporter and the duration 00:02.9 for 30
  // rows.
  EXPECT_THAT(text.out, HasSubstr("Archivo: corto.vorq\n\nSesión session-0001 · 00:02.9 · 30 muestras\n"));
  EXPECT_THAT(text.out, HasSubstr("Fases:\n  00:00.0–00:02.9  ACELERACIÓN (30 muestras)\n"));
  EXPECT_THAT(text.out, HasSubstr("Oscilación: — (hacen falta 10 s de vuelo estable)\n"));
  EXPECT_THAT(text.out, HasSubstr("Arranque: —\n"));
}

TEST_F(ReportCommandTest, TextReportGivesTheFiguresWithUnits) {
  const testing::CommandResult run = vorq("report sim.vorq --session session-0001", *_recording);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The 5 s acceleration at 10 samples per second holds 50 samples.
  EXPECT_THAT(run.out, HasSubstr("  00:00.0–00:05.0  ACELERACIÓN (50 muestras)\n"));
  EXPECT_THAT(run.out, HasSubstr("GOVERNOR"));
  EXPECT_THAT(run.out, HasSubstr("Arranque desde 00:00.0 hacia 10500 rpm:\n  Subida del 10 al 90 %: "));
  EXPECT_THAT(run.out, HasSubstr(" Hz de "));
  EXPECT_THAT(run.out, HasSubstr("Acelerador (DShot):\n  Límite 1800 · máximo "));
  EXPECT_THAT(run.out, HasSubstr("Fallos: ninguno\n"));
}

TEST_F(ReportCommandTest, FailuresUseTheExitCodesOfTheFileCommands) {
  _folder.write("vuelo.vorq", writtenFlight(30));
  std::vector<std::uint8_t> truncated = writtenFlight(30);
  // Cutting the bytes in half leaves a file that is not a readable container.
  truncated.resize(truncated.size() / 2);
  _folder.write("cortado.vorq", truncated);
  struct Case {
    std::string arguments;
    int exitCode;
    std::string error;
  };
  // Unreadable content and an unknown session give exit code 1; a missing file and a missing
  // argument give 2.
  const Case cases[] = {
      {"report cortado.vorq", 1, "Archivo Vorq no válido: El archivo no es un contenedor Vorq legible\n"},
      {"report falta.vorq --json", 2,
       "No se pudo abrir el archivo Vorq: no se pudo leer falta.vorq: el archivo no existe\n"},
      {"report vuelo.vorq --session otra", 1, "vorq report: el archivo no tiene ninguna sesión otra\n"},
      {"report", 2, "vorq report: falta el archivo\nUso: vorq report ARCHIVO [--session ID] [--json]\n"},
  };
  for (const Case& c : cases) {
    const testing::CommandResult run = vorq(c.arguments, _folder);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
    EXPECT_EQ(run.err, c.error) << c.arguments;
    // On failure nothing may be written to standard output.
    EXPECT_EQ(run.out, "") << c.arguments;
  }
}

}  // namespace
}  // namespace vorq
