#pragma once

#include <chrono>
#include <cstdint>

namespace vorq {

// One report of the timer's PI governor.
struct GovernorTelemetry {
  // Device time of the report, on the same clock as the samples of the same device.
  std::chrono::microseconds elapsed{0};
  bool active = false;
  std::int64_t errorRpm = 0;
  double correctionDshot = 0.0;
  double proportional = 0.0;
  double integral = 0.0;
  std::int64_t workingDshot = 0;
  std::int64_t outputDshot = 0;

  friend bool operator==(const GovernorTelemetry&, const GovernorTelemetry&) = default;
};

}  // namespace vorq
