#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "container/vorq_telemetry_file.h"

namespace vorq::analysis {

// Typed reads of one channel's values, row by row, without building row views. A channel the
// session lacks reads as absent on every row, so the figures built on it stay absent too.
class SessionColumn {
 public:
  SessionColumn(const VorqTelemetrySession& session, std::string_view channelId);

  [[nodiscard]] bool exists() const { return _channel >= 0; }

  // An integer or a real; absent for a missing value, a boolean or a text.
  [[nodiscard]] std::optional<double> number(std::size_t row) const {
    return _channel < 0 ? std::nullopt : _samples->numberAt(row, static_cast<std::size_t>(_channel));
  }

  // A boolean; absent for anything else.
  [[nodiscard]] std::optional<bool> flag(std::size_t row) const {
    return _channel < 0 ? std::nullopt : _samples->booleanAt(row, static_cast<std::size_t>(_channel));
  }

  // A whole number (an enumerated index or a counter); a real counts only when it is whole.
  [[nodiscard]] std::optional<std::int64_t> whole(std::size_t row) const {
    const std::optional<double> value = number(row);
    // Beyond 2^53 a double no longer holds every whole number: such a value is no index or count.
    if (!value || std::trunc(*value) != *value || std::abs(*value) > 9.0e15) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(*value);
  }

  // The channel's description, or nullptr when the session lacks it.
  [[nodiscard]] const VorqTelemetryChannel* channel() const { return _description; }

 private:
  const VorqSampleTable* _samples;
  const VorqTelemetryChannel* _description = nullptr;
  int _channel;
};

}  // namespace vorq::analysis
