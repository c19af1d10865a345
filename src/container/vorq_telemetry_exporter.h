#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "container/json_value.h"
#include "telemetry/device_identity.h"
#include "telemetry/flight_configuration.h"
#include "telemetry/telemetry_sample.h"
#include "telemetry/utc_time.h"

namespace vorq {

// A session too large for the reader to open again: refused rather than written. what() is a
// Spanish sentence naming the limit.
class VorqExportLimitError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Writes a recorded session as the complete bytes of a .vorq file. Apart from the wall clock
// and the secure random source it touches nothing outside its arguments.
class VorqTelemetryExporter {
 public:
  // Throws std::invalid_argument("samples: No puede estar vacío") for an empty list and
  // VorqExportLimitError when the file would be over what the reader accepts.
  static std::vector<std::uint8_t> encode(const std::optional<FlightConfiguration>& configuration,
                                          const std::optional<DeviceIdentity>& identity,
                                          std::span<const TelemetrySample> samples,
                                          const std::optional<std::string>& port,
                                          const std::string& sourceType,  // "simulator" | "serial" | "wifi_udp"
                                          UtcTime startedAtUtc);

 private:
  static std::string _jsonBytes(const JsonValue& object);
  static std::string _uuidV4();
  static std::string _encodeSamples(std::span<const TelemetrySample> samples);
  static JsonValue _configuration(const std::optional<FlightConfiguration>& configuration);
  static std::string _modelName(const std::optional<DeviceIdentity>& identity);
  static std::int64_t _missingFrames(std::span<const TelemetrySample> samples);
};

}  // namespace vorq
