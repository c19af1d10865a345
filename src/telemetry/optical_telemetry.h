#pragma once

#include <cstdint>

namespace vorq {

// One report of the optical RPM sensor. It carries no time of its own.
struct OpticalTelemetry {
  std::int64_t rawRpm = 0;
  std::int64_t filteredRpm = 0;
  std::int64_t pulses = 0;
  std::int64_t rejectedRearm = 0;
  std::int64_t rejectedPeriod = 0;

  friend bool operator==(const OpticalTelemetry&, const OpticalTelemetry&) = default;
};

}  // namespace vorq
