#pragma once

// Recorded sessions for tests, benchmarks and fuzz seeds: values shaped like a real flight
// (RPM with noise around a held target, counters that grow, governor terms in thousandths),
// since constant rows would compress and parse unrealistically well.

#include <cstdint>
#include <random>
#include <vector>

#include "telemetry/telemetry_sample.h"

namespace vorq::testing {

// `rpmNoise` is the standard deviation of the measured RPM around its target; without
// `linkErrors` every telemetry frame arrives (quality stays at 100.0).
inline std::vector<TelemetrySample> realisticSamples(std::size_t count, std::uint32_t seed = 7, double rpmNoise = 45.0,
                                                     bool linkErrors = true) {
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, rpmNoise);
  std::uniform_int_distribution<int> percent(0, 99);
  std::vector<TelemetrySample> samples;
  samples.reserve(count);
  std::int64_t validFrames = 0;
  std::int64_t crcErrors = 0;
  std::int64_t noResponse = 0;
  std::int64_t pulses = 0;
  std::int64_t sequence = 1000;
  for (std::size_t i = 0; i < count; ++i) {
    TelemetrySample sample;
    // The timer reports whole milliseconds, a little late now and then.
    sample.elapsed = std::chrono::microseconds(static_cast<std::int64_t>(i) * 100'000 + percent(random) / 25 * 1000);
    // A dropped frame now and then, as on a real link.
    sequence += percent(random) == 0 ? 2 : 1;
    sample.sequence = sequence;
    const bool governing = i > 50;
    sample.targetRpm = governing ? 11500 : static_cast<std::int64_t>(i) * 200;
    sample.measuredRpm = sample.targetRpm + static_cast<std::int64_t>(noise(random));
    sample.commandDshot = 900 + static_cast<std::int64_t>(noise(random) / 4.0);
    validFrames += 10;
    crcErrors += linkErrors && percent(random) == 0 && percent(random) < 20 ? 1 : 0;
    noResponse += linkErrors && percent(random) == 0 && percent(random) < 5 ? 1 : 0;
    sample.telemetryValidFrames = validFrames;
    sample.telemetryCrcErrors = crcErrors;
    sample.telemetryNoResponse = noResponse;
    sample.state = governing ? TimerState::governor : TimerState::acceleration;
    sample.degraded = percent(random) == 0;
    sample.governorActive = governing;
    sample.governorErrorRpm = sample.targetRpm - sample.measuredRpm;
    sample.governorCorrectionDshot = static_cast<double>(static_cast<std::int64_t>(noise(random) * 100)) / 1000.0;
    sample.governorWorkingDshot = 880;
    sample.governorProportional = static_cast<double>(sample.governorErrorRpm * 12) / 1000.0;
    sample.governorIntegral = static_cast<double>(static_cast<std::int64_t>(i % 5000) * 7) / 1000.0;
    sample.governorOutputDshot = sample.commandDshot;
    sample.faultReason = FaultReason::none;
    sample.opticalRawRpm = sample.measuredRpm + static_cast<std::int64_t>(noise(random) / 2.0);
    sample.opticalFilteredRpm = sample.measuredRpm + static_cast<std::int64_t>(noise(random) / 8.0);
    sample.opticalValid = governing;
    pulses += 38;
    sample.opticalPulses = pulses;
    sample.opticalRejectedRearm = pulses / 997;
    sample.opticalRejectedPeriod = pulses / 1499;
    samples.push_back(sample);
  }
  return samples;
}

}  // namespace vorq::testing
