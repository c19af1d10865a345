#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "container/json_value.h"
#include "container/vorq_telemetry_sample.h"
#include "telemetry/utc_time.h"

namespace vorq {

// The decoded content of a .vorq file. The reader builds these records once; everyone else
// receives them as const and only reads them.

struct VorqTelemetryChannel {
  std::string id;
  std::string label;
  // "int64", "float64", "bool", "string" or "enum".
  std::string valueType;
  std::string unit;
  // As written, or the fallback for the channel id when the file gives none.
  std::string audience;
  // Enum index (decimal text) → value name; empty when the file gives no object.
  std::map<std::string, std::string, std::less<>> enumValues;

  friend bool operator==(const VorqTelemetryChannel&, const VorqTelemetryChannel&) = default;
};

struct VorqTelemetrySession {
  std::string id;
  std::optional<UtcTime> startedAtUtc;
  std::chrono::microseconds duration{0};
  // The saved flight configuration, members in file order.
  JsonObject configuration;
  // The metadata's device object as written (who recorded the session), members in file order.
  JsonObject device;
  std::vector<VorqTelemetryChannel> channels;
  // Never empty; every row holds one value per channel and `elapsed` never decreases.
  VorqSampleTable samples;

  // Position of the first channel with this id, or -1.
  [[nodiscard]] int channelIndex(std::string_view channelId) const;
  // The sample's value for the channel when it is an integer or a real; absent when there is
  // no such channel, or the value is absent, a boolean or a text.
  [[nodiscard]] std::optional<double> numericValue(const VorqTelemetrySample& sample, std::string_view channelId) const;
  // The same with a position from channelIndex(), for loops over many rows.
  [[nodiscard]] static std::optional<double> numericValue(const VorqTelemetrySample& sample, int channel);
};

struct VorqTelemetryFile {
  // The display name given to the reader, usually the file name without its folder.
  std::string fileName;
  std::string formatVersion;
  std::optional<UtcTime> createdAtUtc;
  // The creator's version text, or "desconocida".
  std::string createdByVersion;
  // Never empty, in manifest order.
  std::vector<VorqTelemetrySession> sessions;
};

}  // namespace vorq
