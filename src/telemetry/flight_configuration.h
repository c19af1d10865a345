/*
 * A plain record of the flight programme a timer reports, compared field by field through the
 * defaulted equality.
 */
#pragma once

#include <cstdint>

#include "telemetry/ramp_profile.h"

namespace vorq {

// The flight programme stored in the timer.
struct FlightConfiguration {
  std::int64_t flightDelayS = 0;
  std::int64_t flightDurationS = 0;
  std::int64_t motorTargetRpm = 0;
  std::int64_t motorKvRpmPerV = 0;
  std::int64_t motorPoles = 0;
  std::int64_t batteryCells = 0;
  RampProfile rampProfile = RampProfile::normal;
  std::int64_t escDshotLimit = 0;
  bool diagnosticsLabMode = false;
  std::int64_t diagnosticsLabFlags = 0;

  // Equality covers all ten fields, including the ramp profile and the lab flags.
  friend bool operator==(const FlightConfiguration&, const FlightConfiguration&) = default;
};

}  // namespace vorq
