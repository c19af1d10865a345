#pragma once

#include <optional>
#include <string>
#include <vector>

#include "telemetry/device_identity.h"
#include "telemetry/flight_configuration.h"
#include "telemetry/telemetry_sample.h"
#include "telemetry/utc_time.h"

namespace vorq {

// What a save of a recording needs, as the recovery journal keeps it while recording.
struct RecoveredSession {
  UtcTime startedAtUtc{};
  // "simulator", "serial" or "wifi_udp", as the session file names the source.
  std::string sourceType;
  std::optional<std::string> port;
  // The latest identity and configuration the timer announced during the session.
  std::optional<DeviceIdentity> identity;
  std::optional<FlightConfiguration> configuration;
  // Session-relative, in the order recorded.
  std::vector<TelemetrySample> samples;
};

}  // namespace vorq
