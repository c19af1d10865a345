/*
 * Checks replayRecording, which turns a decoded session back into device identity, flight
 * configuration and TelemetrySample rows. The first two cases go through the real exporter and
 * reader: the result must equal what was saved, and absent identity or configuration must stay
 * absent. The last builds a session by hand to show that channels are looked up by id, and how
 * missing, out-of-range or wrongly typed values become zero.
 */
#include "container/replay_recording.h"

#include <gtest/gtest.h>

#include "container/vorq_telemetry_exporter.h"
#include "container/vorq_telemetry_reader.h"
#include "support/vorq_samples.h"

namespace vorq {
namespace {

using namespace std::chrono_literals;

const UtcTime kStart = std::chrono::sys_days(std::chrono::year(2025) / 3 / 1) + 9h + 5min + 7s;

// Writes with the exporter and reads the bytes straight back, so each case sees exactly what the
// reader produces from a saved file.
VorqTelemetryFile savedAndOpened(const std::optional<FlightConfiguration>& configuration,
                                 const std::optional<DeviceIdentity>& identity,
                                 const std::vector<TelemetrySample>& samples) {
  return VorqTelemetryReader::decode(
      VorqTelemetryExporter::encode(configuration, identity, samples, std::nullopt, "simulator", kStart), "vuelo.vorq");
}

TEST(ReplayRecordingTest, ASavedSessionReplaysAsTheSamplesIdentityAndConfigurationThatWereSaved) {
  std::vector<TelemetrySample> samples = testing::realisticSamples(400);
  // Every field that a row stores must come back, the enumerations and the optical flag too.
  samples[10].state = TimerState::fault;
  samples[10].faultReason = FaultReason::invalidConfiguration;
  samples[11].sequence.reset();
  samples[12].opticalValid = !samples[12].opticalValid;
  const DeviceIdentity identity{.hardwareId = 0xA1B2C3,
                                .modelCode = 4,
                                .advertisedName = "Vorq_KYR_V4_A1B2C3",
                                .firmwareVersion = "4.2.1",
                                .telemetryProtocolVersion = 2};
  const FlightConfiguration configuration{.flightDelayS = 7,
                                          .flightDurationS = 240,
                                          .motorTargetRpm = 11500,
                                          .motorKvRpmPerV = 1120,
                                          .motorPoles = 14,
                                          .batteryCells = 6,
                                          .rampProfile = RampProfile::fast,
                                          .escDshotLimit = 1750,
                                          .diagnosticsLabMode = true,
                                          .diagnosticsLabFlags = 5};

  const VorqTelemetryFile file = savedAndOpened(configuration, identity, samples);
  const ReplayRecording recording = replayRecording(file.sessions.front());

  EXPECT_EQ(recording.identity, identity);
  EXPECT_EQ(recording.configuration, configuration);
  ASSERT_EQ(recording.samples.size(), samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // ASSERT stops at the first differing row, so one broken column does not flood the output with
    // 400 failures.
    ASSERT_EQ(recording.samples[i], samples[i]) << "row " << i;
  }
}

TEST(ReplayRecordingTest, ASessionSavedWithoutIdentityOrConfigurationReplaysWithoutThem) {
  const VorqTelemetryFile file = savedAndOpened(std::nullopt, std::nullopt, testing::realisticSamples(3));
  const ReplayRecording recording = replayRecording(file.sessions.front());
  EXPECT_FALSE(recording.identity.has_value());
  EXPECT_FALSE(recording.configuration.has_value());
  EXPECT_EQ(recording.samples.size(), 3u);
}

TEST(ReplayRecordingTest, ChannelsAreFoundByIdAndMissingOrForeignValuesGiveZero) {
  // Two channels in an order of their own, one value of the wrong kind and a state index the
  // timer does not have.
  VorqTelemetrySession session;
  // The channel order here is not the exporter's, which starts with motor.target_rpm, so values
  // must be found by id rather than by position.
  session.channels = {
      {.id = "timer.state", .label = "Estado", .valueType = "enum", .unit = "1", .audience = "basic", .enumValues = {}},
      {.id = "motor.measured_rpm",
       .label = "RPM",
       .valueType = "int64",
       .unit = "rpm",
       .audience = "basic",
       .enumValues = {}}};
  session.samples = VorqSampleTable(2);
  const std::array first{VorqValue::ofInteger(2), VorqValue::ofReal(8123.6)};
  const std::array second{VorqValue::ofInteger(42), VorqValue::ofText("mucho")};
  // Each append takes the elapsed microseconds, the optional sequence and one value per channel,
  // in this session's channel order.
  session.samples.append(0, 1, first.data());
  session.samples.append(100'000, std::nullopt, second.data());

  const ReplayRecording recording = replayRecording(session);
  ASSERT_EQ(recording.samples.size(), 2u);
  // State index 2 maps to acceleration, and the real 8123.6 is rounded to 8124. target_rpm has no
  // channel in this session and reads 0.
  EXPECT_EQ(recording.samples[0].state, TimerState::acceleration);
  EXPECT_EQ(recording.samples[0].measuredRpm, 8124);
  EXPECT_EQ(recording.samples[0].targetRpm, 0);
  EXPECT_EQ(recording.samples[0].sequence, 1);
  EXPECT_EQ(recording.samples[1].elapsed, 100ms);
  // Index 42 has no timer state and falls back to safe (index 0). Text in the rpm column gives 0.
  EXPECT_EQ(recording.samples[1].state, TimerState::safe);
  EXPECT_EQ(recording.samples[1].measuredRpm, 0);
  EXPECT_FALSE(recording.samples[1].sequence.has_value());
}

}  // namespace
}  // namespace vorq
