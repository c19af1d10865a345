/*
 * Checks the telemetry record types on their own, without any parsing. Governor values merge into
 * a sample only when their device time matches it exactly, while optical values merge at any time
 * and derive their validity. It also checks the V4 identity test, the stored enumeration indices
 * and the Spanish labels. Every merge test starts from testing::exampleSample() and compares whole
 * samples, so any field changed by mistake shows up.
 */
#include <gtest/gtest.h>

#include "support/frame_builder.h"
#include "telemetry/device_identity.h"
#include "telemetry/fault_reason.h"
#include "telemetry/ramp_profile.h"
#include "telemetry/telemetry_sample.h"
#include "telemetry/timer_state.h"

namespace vorq {
namespace {

using std::chrono::microseconds;

// Builds a governor report at the given time. Each field has a distinctive value, so the test can
// tell which fields a merge copied into the sample.
GovernorTelemetry governorAt(microseconds elapsed) {
  return {.elapsed = elapsed,
          .active = true,
          .errorRpm = -120,
          .correctionDshot = 12.5,
          .proportional = 3.25,
          .integral = 9.25,
          .workingDshot = 650,
          .outputDshot = 662};
}

TEST(TelemetrySampleTest, WithGovernorMergesOnlyAtTheSameDeviceTime) {
  const TelemetrySample sample = testing::exampleSample();

  // Same elapsed time as the sample, so every governor field is taken over. The RPM and the time
  // stay those of the sample.
  const TelemetrySample merged = sample.withGovernor(governorAt(sample.elapsed));
  EXPECT_TRUE(merged.governorActive);
  EXPECT_EQ(merged.governorErrorRpm, -120);
  EXPECT_EQ(merged.governorCorrectionDshot, 12.5);
  EXPECT_EQ(merged.governorProportional, 3.25);
  EXPECT_EQ(merged.governorIntegral, 9.25);
  EXPECT_EQ(merged.governorWorkingDshot, 650);
  EXPECT_EQ(merged.governorOutputDshot, 662);
  EXPECT_EQ(merged.measuredRpm, sample.measuredRpm);
  EXPECT_EQ(merged.elapsed, sample.elapsed);

  // One microsecond apart is another report: the sample keeps its previous governor values.
  EXPECT_EQ(sample.withGovernor(governorAt(sample.elapsed + microseconds{1})), sample);
  // The merged sample is kept unchanged when the report is one microsecond early. A time mismatch
  // in either direction is refused.
  EXPECT_EQ(merged.withGovernor(governorAt(sample.elapsed - microseconds{1})), merged);
  EXPECT_EQ(sample.withGovernor(std::nullopt), sample);
}

TEST(TelemetrySampleTest, WithOpticalAppliesWithoutTimeCheckAndDerivesValidity) {
  const TelemetrySample sample = testing::exampleSample();
  struct Case {
    std::int64_t raw;
    std::int64_t filtered;
    bool valid;
  };
  // Validity follows only the filtered RPM. A raw 500 with filtered 0 is invalid, and a raw 0 with
  // filtered 1 is valid.
  for (const Case c : {Case{500, 0, false}, Case{0, 1, true}, Case{9000, 8800, true}}) {
    const TelemetrySample merged = sample.withOptical(OpticalTelemetry{
        .rawRpm = c.raw, .filteredRpm = c.filtered, .pulses = 77, .rejectedRearm = 2, .rejectedPeriod = 5});
    EXPECT_EQ(merged.opticalRawRpm, c.raw);
    EXPECT_EQ(merged.opticalFilteredRpm, c.filtered);
    EXPECT_EQ(merged.opticalValid, c.valid) << "filtered " << c.filtered;
    EXPECT_EQ(merged.opticalPulses, 77);
    EXPECT_EQ(merged.opticalRejectedRearm, 2);
    EXPECT_EQ(merged.opticalRejectedPeriod, 5);
  }
  EXPECT_EQ(sample.withOptical(std::nullopt), sample);
}

// Equality covers every field, so this proves that nothing besides elapsed moves.
TEST(TelemetrySampleTest, WithElapsedChangesOnlyTheTime) {
  const TelemetrySample sample = testing::exampleSample();
  TelemetrySample expected = sample;
  expected.elapsed = microseconds{0};
  EXPECT_EQ(sample.withElapsed(microseconds{0}), expected);
}

TEST(DeviceIdentityTest, IsV4NeedsModelCodeAndExactPrefix) {
  struct Case {
    std::int64_t modelCode;
    const char* name;
    bool expected;
  };
  // Model 4 plus the exact, case-sensitive prefix "Vorq_KYR_V4_" is required. Nothing needs to
  // follow the prefix, but the trailing underscore must be there.
  const Case cases[] = {
      {4, "Vorq_KYR_V4_123456", true},
      {4, "Vorq_KYR_V4_", true},
      {4, "Vorq_KYR_V3_123456", false},
      {4, "vorq_KYR_V4_123456", false},
      {4, "Vorq_KYR_v4_123456", false},
      {3, "Vorq_KYR_V4_123456", false},
      {4, "", false},
      {4, "Vorq_KYR_V4", false},
  };
  for (const Case& c : cases) {
    DeviceIdentity identity;
    identity.modelCode = c.modelCode;
    identity.advertisedName = c.name;
    EXPECT_EQ(identity.isV4(), c.expected) << c.modelCode << " " << c.name;
  }
}

// These indices are those stored for the values, so reordering the enumerations would change what
// they mean.
TEST(EnumerationTest, DeclarationOrderIsTheStoredIndex) {
  EXPECT_EQ(indexOf(TimerState::governor), 7U);
  EXPECT_EQ(indexOf(TimerState::degraded), 8U);
  EXPECT_EQ(indexOf(TimerState::fault), 9U);
  EXPECT_EQ(indexOf(FaultReason::invalidConfiguration), 5U);
  EXPECT_EQ(indexOf(RampProfile::fast), 2U);
  // Each value in kTimerStates sits at its own index, so the list and indexOf agree for every
  // state.
  for (std::size_t i = 0; i < kTimerStates.size(); ++i) {
    EXPECT_EQ(indexOf(kTimerStates[i]), i);
  }
}

TEST(EnumerationTest, LabelsAreTheSpanishTexts) {
  EXPECT_EQ(label(TimerState::acceleration), "ACELERACIÓN");
  EXPECT_EQ(label(TimerState::quickStop), "PARADA RÁPIDA");
  EXPECT_EQ(label(TimerState::governor), "GOVERNOR");
  EXPECT_EQ(label(FaultReason::rpmTooLow), "RPM INFERIORES AL 75 %");
  EXPECT_EQ(label(FaultReason::telemetryLost), "TELEMETRÍA RPM PERDIDA");
  EXPECT_EQ(label(RampProfile::fast), "RÁPIDA");
  // valueName gives the identifier spelling, unlike label, which gives the text shown to the user.
  EXPECT_EQ(valueName(TimerState::openFlight), "openFlight");
  EXPECT_EQ(valueName(FaultReason::rpmTooHigh), "rpmTooHigh");
}

}  // namespace
}  // namespace vorq
