// The writer's output for one fixed session, held against files it wrote before: whatever the
// writer's code becomes, the bytes of a session file stay the same (the random file identifier
// and the time of writing aside).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "container/vorq_telemetry_exporter.h"
#include "support/vorq_file_builder.h"

namespace vorq {
namespace {

using namespace std::chrono_literals;

// Every channel takes several values, the enumerations all of theirs, and the reals include
// the forms the number writer treats apart (whole, tiny, huge, negative).
std::vector<TelemetrySample> goldenSession() {
  // Eight reals that the rows cycle through; the proportional channel reads three places further
  // on, so each row holds two different forms.
  constexpr std::array<double, 8> kReals{0.0, 1.5, -0.25, 1e-7, 123456.789, 1e21, -3.0, 0.1};
  std::vector<TelemetrySample> samples;
  for (std::int64_t i = 0; i < 40; ++i) {
    TelemetrySample sample;
    // Steps of 100 ms plus 0, 1 or 2 ms, so the gaps are uneven; for example i = 4 gives 401000
    // µs.
    sample.elapsed = std::chrono::microseconds(i * 100'000 + (i % 3) * 1000);
    // Row 7 has no sequence, and i / 10 adds a skip: i = 9 gives 509, while i = 10 gives 511.
    sample.sequence = i == 7 ? std::nullopt : std::optional<std::int64_t>(500 + i + i / 10);
    sample.targetRpm = 200 * i;
    sample.measuredRpm = 200 * i - 17 * (i % 5);
    sample.commandDshot = 900 + i;
    sample.telemetryValidFrames = 10 * i;
    sample.telemetryCrcErrors = i / 9;
    sample.telemetryNoResponse = i / 13;
    // i % 10 passes through each of the ten timer states, whose values run 0 to 9 in the
    // enumValues map.
    sample.state = static_cast<TimerState>(i % 10);
    sample.degraded = i % 4 == 1;
    sample.governorActive = i % 2 == 0;
    sample.governorErrorRpm = 17 * (i % 5) - 30;
    sample.governorCorrectionDshot = kReals[static_cast<std::size_t>(i) % kReals.size()];
    sample.governorWorkingDshot = 880 - i;
    sample.governorProportional = kReals[static_cast<std::size_t>(i + 3) % kReals.size()];
    sample.governorIntegral = static_cast<double>(i) * 0.007;
    sample.governorOutputDshot = 905 + i;
    sample.faultReason = static_cast<FaultReason>(i % 6);
    sample.opticalRawRpm = 200 * i + 3;
    sample.opticalFilteredRpm = 200 * i - 2;
    sample.opticalValid = i % 3 != 0;
    sample.opticalPulses = 38 * i;
    sample.opticalRejectedRearm = i / 11;
    sample.opticalRejectedPeriod = i / 17;
    samples.push_back(sample);
  }
  return samples;
}

std::string golden(const std::string& name) {
  // VORQ_FIXTURES_DIR is given at build time. A missing fixture fails the EXPECT and then compares
  // against an empty string.
  std::ifstream file(std::filesystem::path(VORQ_FIXTURES_DIR) / "exporter" / name, std::ios::binary);
  EXPECT_TRUE(file.good()) << name;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The values that change from one writing to the next, replaced by a fixed mark.
std::string withoutRandomParts(std::string text) {
  // The file identifier is 36 characters of hex digits and dashes, replaced by a mark.
  text = std::regex_replace(text, std::regex(R"("fileId": "[0-9a-f-]{36}")"), R"("fileId": "*")");
  text = std::regex_replace(text, std::regex(R"("createdAtUtc": "[^"]*")"), R"("createdAtUtc": "*")");
  // The manifest holds the fileId and the time of writing, so its 64-hex-digit hash in
  // checksums.json changes with each write and is masked too.
  return std::regex_replace(text, std::regex(R"("manifest.json": "[0-9a-f]{64}")"), R"("manifest.json": "*")");
}

TEST(VorqTelemetryExporterGoldenTest, WritesTheSameEntriesAsBefore) {
  const DeviceIdentity identity{.hardwareId = 0x00A1B2,
                                .modelCode = 4,
                                .advertisedName = "Vorq_KYR_V4_00A1B2",
                                .firmwareVersion = "2.3.1",
                                .telemetryProtocolVersion = 1};
  const FlightConfiguration configuration{.flightDelayS = 3,
                                          .flightDurationS = 240,
                                          .motorTargetRpm = 11500,
                                          .motorKvRpmPerV = 920,
                                          .motorPoles = 14,
                                          .batteryCells = 4,
                                          .rampProfile = RampProfile::fast,
                                          .escDshotLimit = 1500,
                                          .diagnosticsLabMode = false,
                                          .diagnosticsLabFlags = 5};
  // The 250 µs fraction in the start time makes the written timestamps keep sub-second digits.
  const UtcTime start = std::chrono::sys_days(std::chrono::year(2025) / 6 / 14) + 16h + 2min + 9s + 250us;
  const std::vector<TelemetrySample> samples = goldenSession();
  testing::VorqFileBuilder file = testing::VorqFileBuilder::from(
      VorqTelemetryExporter::encode(configuration, identity, samples, std::string("COM4"), "serial", start));

  struct Entry {
    const char* name;
    const char* golden;
  };
  for (const Entry& entry :
       {Entry{"manifest.json", "manifest.json"}, Entry{"sessions/session-0001/metadata.json", "metadata.json"},
        Entry{"sessions/session-0001/channels.json", "channels.json"},
        Entry{"sessions/session-0001/samples.jsonl", "samples.jsonl"}, Entry{"checksums.json", "checksums.json"}}) {
    // Each entry is compared byte for byte after masking, so any change to the writer's spacing,
    // key order or number form fails here.
    EXPECT_EQ(withoutRandomParts(file.text(entry.name)), golden(entry.golden)) << entry.name;
  }
}

}  // namespace
}  // namespace vorq
