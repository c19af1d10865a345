#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "telemetry/fault_reason.h"
#include "telemetry/governor_telemetry.h"
#include "telemetry/optical_telemetry.h"
#include "telemetry/timer_state.h"

namespace vorq {

// One telemetry sample of the motor timer. A value type: changing a sample means building a
// new one through the with... operations.
//
// As it leaves a source a sample carries only the ESC/timer part; the controller merges the
// latest governor and optical reports into it.
struct TelemetrySample {
  // Device clock when it leaves a source, session-relative once the controller re-bases it.
  std::chrono::microseconds elapsed{0};
  // Live sources always set it; samples rebuilt from a saved file may lack it.
  std::optional<std::int64_t> sequence;
  std::int64_t targetRpm = 0;
  std::int64_t measuredRpm = 0;
  std::int64_t commandDshot = 0;
  std::int64_t telemetryValidFrames = 0;
  std::int64_t telemetryCrcErrors = 0;
  std::int64_t telemetryNoResponse = 0;
  TimerState state = TimerState::safe;
  bool degraded = false;
  bool governorActive = false;
  std::int64_t governorErrorRpm = 0;
  double governorCorrectionDshot = 0.0;
  std::int64_t governorWorkingDshot = 0;
  double governorProportional = 0.0;
  double governorIntegral = 0.0;
  std::int64_t governorOutputDshot = 0;
  FaultReason faultReason = FaultReason::none;
  std::int64_t opticalRawRpm = 0;
  std::int64_t opticalFilteredRpm = 0;
  bool opticalValid = false;
  std::int64_t opticalPulses = 0;
  std::int64_t opticalRejectedRearm = 0;
  std::int64_t opticalRejectedPeriod = 0;

  // Merges the governor report only when it was taken at exactly this sample's device time,
  // so it must run before withElapsed re-bases the time.
  [[nodiscard]] TelemetrySample withGovernor(const std::optional<GovernorTelemetry>& governor) const;
  // The latest optical report applies to whatever sample comes next: it has no time.
  [[nodiscard]] TelemetrySample withOptical(const std::optional<OpticalTelemetry>& optical) const;
  [[nodiscard]] TelemetrySample withElapsed(std::chrono::microseconds newElapsed) const;

  friend bool operator==(const TelemetrySample&, const TelemetrySample&) = default;
};

}  // namespace vorq
