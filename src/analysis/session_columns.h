#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "container/vorq_telemetry_file.h"

namespace vorq::analysis {

// Typed reads of one channel's values, row by row, without building row views. A channel the
// session lacks reads as absent on every row, so the figures built on it stay absent too.
//
// The analysis reads a dozen channels of every row of flights of millions of rows, so the
// channel's cells are found once: each read is one multiply and one kind test. A missing
// channel reads one shared absent cell, never moving on, rather than testing for the channel
// on every read.
class SessionColumn {
 public:
  SessionColumn(const VorqTelemetrySession& session, std::string_view channelId);

  [[nodiscard]] bool exists() const { return _description != nullptr; }

  // An integer or a real; absent for a missing value, a boolean or a text.
  [[nodiscard]] std::optional<double> number(std::size_t row) const {
    const std::size_t cell = row * _cells.stride;
    switch (_cells.kinds[cell]) {
      case VorqValue::Kind::integer: return static_cast<double>(static_cast<std::int64_t>(_cells.payloads[cell]));
      case VorqValue::Kind::real: return std::bit_cast<double>(_cells.payloads[cell]);
      default: return std::nullopt;
    }
  }

  // A boolean; absent for anything else.
  [[nodiscard]] std::optional<bool> flag(std::size_t row) const {
    const std::size_t cell = row * _cells.stride;
    return _cells.kinds[cell] == VorqValue::Kind::boolean ? std::optional<bool>(_cells.payloads[cell] != 0)
                                                          : std::nullopt;
  }

  // A whole number (an enumerated index or a counter); a real counts only when it is whole.
  // Beyond 2^53 a double no longer holds every whole number: such a value is no index or count,
  // and neither is an integer past the same bound, so both kinds agree.
  [[nodiscard]] std::optional<std::int64_t> whole(std::size_t row) const {
    const std::size_t cell = row * _cells.stride;
    switch (_cells.kinds[cell]) {
      case VorqValue::Kind::integer: {
        const auto value = static_cast<std::int64_t>(_cells.payloads[cell]);
        return value < -kLargestWhole || value > kLargestWhole ? std::nullopt : std::optional<std::int64_t>(value);
      }
      case VorqValue::Kind::real: {
        const double value = std::bit_cast<double>(_cells.payloads[cell]);
        if (std::trunc(value) != value || std::abs(value) > static_cast<double>(kLargestWhole)) {
          return std::nullopt;
        }
        return static_cast<std::int64_t>(value);
      }
      default: return std::nullopt;
    }
  }

  // The channel's description, or nullptr when the session lacks it.
  [[nodiscard]] const VorqTelemetryChannel* channel() const { return _description; }

 private:
  static constexpr std::int64_t kLargestWhole = 9'000'000'000'000'000;

  VorqSampleTable::ChannelCells _cells;
  const VorqTelemetryChannel* _description = nullptr;
};

}  // namespace vorq::analysis
