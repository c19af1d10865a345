// vorq listen --source replay: a saved session played back as the JSON lines of a live source.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "container/json_parser.h"
#include "container/vorq_telemetry_exporter.h"
#include "support/device_identities.h"
#include "support/scratch_folder.h"
#include "support/vorq_samples.h"

namespace vorq {
namespace {

// Parses one output line and fails the test, showing the line, if it is not one complete JSON
// value. The buffer keeps kJsonPadding spaces past the end of the view handed to the parser.
JsonValue parsedLine(std::string text) {
  const std::size_t size = text.size();
  text.append(kJsonPadding, ' ');
  JsonValue value;
  EXPECT_EQ(JsonParser().parse(std::string_view(text.data(), size), value), JsonParser::Outcome::parsed) << text;
  return value;
}

// Splits standard output at newlines and parses each line; a final line without a newline is still
// included.
std::vector<JsonValue> jsonLines(const std::string& out) {
  std::vector<JsonValue> lines;
  std::istringstream stream(out);
  for (std::string line; std::getline(stream, line);) lines.push_back(parsedLine(line));
  return lines;
}

// The kind field's text, or an empty string when the field is missing or is not text.
std::string kindOf(const JsonValue& line) {
  const JsonValue* kind = line.find("kind");
  return kind != nullptr && kind->isText() ? kind->text() : std::string();
}

class ListenReplayTest : public ::testing::Test {
 protected:
  // Each test starts with vuelo.vorq in its own scratch folder: one session of 60 realistic
  // samples with a motor target of 11500 rpm, the v4 identity and the source simulator, at a fixed
  // start time.
  ListenReplayTest() : samples(testing::realisticSamples(60)) {
    _folder.write("vuelo.vorq", VorqTelemetryExporter::encode(FlightConfiguration{.motorTargetRpm = 11500},
                                                              testing::v4Identity(), samples, std::nullopt, "simulator",
                                                              UtcTime(std::chrono::seconds(1'740'819'907))));
  }

  testing::CommandResult vorq(const std::string& arguments) const {
    // Runs as one shell command line in the scratch folder, with the binary's path wrapped in
    // single quotes.
    return _folder.run("'" VORQ_CLI_PATH "' " + arguments);
  }

  std::vector<TelemetrySample> samples;

 private:
  testing::ScratchFolder _folder;
};

TEST_F(ListenReplayTest, AtSpeedZeroEverySavedSampleComesOutAtOnceInOrder) {
  const testing::CommandResult run = vorq("listen --source replay --file vuelo.vorq --speed 0");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<JsonValue> lines = jsonLines(run.out);
  // Identity and configuration, then a governor line and a sample line for each sample: 2 + 2 × 60
  // = 122 lines.
  ASSERT_EQ(lines.size(), 2 + 2 * samples.size());
  EXPECT_EQ(kindOf(lines[0]), "identity");
  EXPECT_EQ(lines[0].find("advertisedName")->text(), "Vorq_KYR_V4_123456");
  EXPECT_EQ(kindOf(lines[1]), "configuration");
  EXPECT_EQ(lines[1].find("motorTargetRpm")->integer(), 11500);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    SCOPED_TRACE(i);
    const JsonValue& governor = lines[2 + 2 * i];
    const JsonValue& sample = lines[3 + 2 * i];
    ASSERT_EQ(kindOf(governor), "governor");
    ASSERT_EQ(kindOf(sample), "sample");
    EXPECT_EQ(governor.find("elapsed")->integer(), samples[i].elapsed.count());
    EXPECT_EQ(governor.find("errorRpm")->integer(), samples[i].governorErrorRpm);
    EXPECT_EQ(sample.find("elapsed")->integer(), samples[i].elapsed.count());
    EXPECT_EQ(sample.find("sequence")->integer(), samples[i].sequence);
    EXPECT_EQ(sample.find("measuredRpm")->integer(), samples[i].measuredRpm);
    EXPECT_EQ(sample.find("opticalFilteredRpm")->integer(), samples[i].opticalFilteredRpm);
    EXPECT_EQ(sample.find("opticalValid")->boolean(), samples[i].opticalValid);
    EXPECT_EQ(sample.find("degraded")->boolean(), samples[i].degraded);
    EXPECT_EQ(sample.find("state")->text(), samples[i].state == TimerState::governor ? "governor" : "acceleration");
    EXPECT_DOUBLE_EQ(sample.find("governorIntegral")->number(), samples[i].governorIntegral);
  }
}

TEST_F(ListenReplayTest, AReplayWaitsBetweenSamplesAtItsSpeed) {
  // 60 samples 100 ms apart: about six seconds at 1×, 0.6 s at 10×.
  const auto started = std::chrono::steady_clock::now();
  const testing::CommandResult run = vorq("listen --source replay --file vuelo.vorq --speed 10");
  const auto took = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(jsonLines(run.out).size(), 2 + 2 * samples.size());
  // elapsed counts microseconds, so dividing by 1000 for milliseconds and by 10 for the speed
  // gives the least time the replay may take; a last elapsed of 5'900'000 µs gives 590 ms.
  EXPECT_GE(took, std::chrono::milliseconds(samples.back().elapsed.count() / 10'000));
}

TEST_F(ListenReplayTest, BadArgumentsAreRefusedInSpanish) {
  struct Case {
    std::string arguments;
    int exitCode;
    std::string message;
  };
  // Every case is refused with exit code 2 and an empty standard output. Standard error is
  // compared only up to the message's length, so detail after it, such as why a file could not be
  // opened, may vary.
  for (const Case& c : std::vector<Case>{
           {"--source replay", 2, "vorq listen: --source replay necesita --file ARCHIVO.vorq"},
           {"--source replay --file falta.vorq", 2, "No se pudo abrir el archivo Vorq: "},
           {"--source replay --file vuelo.vorq --session session-0009", 2,
            "vorq listen: el archivo no tiene ninguna sesión session-0009"},
           {"--source replay --file vuelo.vorq --speed -1", 2, "vorq listen: --speed debe ser un número no negativo"},
           {"--source replay --file vuelo.vorq --speed rápido", 2,
            "vorq listen: --speed debe ser un número no negativo"},
           {"--source replay --file vuelo.vorq --port COM3", 2, "vorq listen: la reproducción no usa --port"},
           {"--source simulator --file vuelo.vorq", 2,
            "vorq listen: --file, --session y --speed solo sirven con --source replay"},
       }) {
    SCOPED_TRACE(c.arguments);
    const testing::CommandResult run = vorq("listen " + c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.substr(0, c.message.size()), c.message) << run.err;
  }
}

}  // namespace
}  // namespace vorq
