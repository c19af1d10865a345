#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "telemetry/device_identity.h"
#include "telemetry/flight_configuration.h"
#include "telemetry/telemetry_sample.h"
#include "telemetry/utc_time.h"

namespace vorq {

// Everything a saved session file is made of, taken from the live session at the moment the
// user confirmed the save. `samples` lies within `buffer`, which keeps it alive.
struct SessionFileContent {
  std::optional<FlightConfiguration> configuration;
  std::optional<DeviceIdentity> identity;
  std::shared_ptr<const std::vector<TelemetrySample>> buffer;
  std::span<const TelemetrySample> samples;
  std::optional<std::string> port;
  std::string sourceType;
  UtcTime startedAtUtc;
};

// Encodes `content` and puts the file in place at `path` (an existing file is replaced only once
// the new one is complete). Returns the user's sentence saying why it was not written, or
// nothing. Touches nothing shared, so it may run on any thread.
[[nodiscard]] std::optional<QString> writeSessionFile(const SessionFileContent& content, const QString& path);

}  // namespace vorq
