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
    if (_channel < 0) {
      return std::nullopt;
    }
    return (*_samples).value(row, static_cast<std::size_t>(_channel)).number();
  }

  // A boolean; absent for anything else.
  [[nodiscard]] std::optional<bool> flag(std::size_t row) const {
    if (_channel < 0) {
      return std::nullopt;
    }
    const VorqValue value = (*_samples).value(row, static_cast<std::size_t>(_channel));
    if (value.kind() != VorqValue::Kind::boolean) {
      return std::nullopt;
    }
    return value.boolean();
  }

  // A whole number (an enumerated index or a counter); a real counts only when it is whole.
  [[nodiscard]] std::optional<std::int64_t> whole(std::size_t row) const {
    if (_channel < 0) {
      return std::nullopt;
    }
    const VorqValue value = (*_samples).value(row, static_cast<std::size_t>(_channel));
    if (value.kind() == VorqValue::Kind::integer) {
      return value.integer();
    }
    if (value.kind() == VorqValue::Kind::real && std::isfinite(value.real()) &&
        std::trunc(value.real()) == value.real() && std::abs(value.real()) < 9.0e15) {
      return static_cast<std::int64_t>(value.real());
    }
    return std::nullopt;
  }

  // The channel's description, or nullptr when the session lacks it.
  [[nodiscard]] const VorqTelemetryChannel* channel() const { return _description; }

 private:
  const VorqSampleTable* _samples;
  const VorqTelemetryChannel* _description = nullptr;
  int _channel;
};

}  // namespace vorq::analysis
