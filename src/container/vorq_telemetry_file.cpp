/*
 * Lookup helpers over a decoded session, finding a channel's position by id and reading a sample's
 * value at that position as a number.
 */
#include "container/vorq_telemetry_file.h"

namespace vorq {

// A linear search, so duplicate ids resolve to the first match.
int VorqTelemetrySession::channelIndex(std::string_view channelId) const {
  for (std::size_t i = 0; i < channels.size(); ++i) {
    if (channels[i].id == channelId) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::optional<double> VorqTelemetrySession::numericValue(const VorqTelemetrySample& sample,
                                                         std::string_view channelId) const {
  return numericValue(sample, channelIndex(channelId));
}

std::optional<double> VorqTelemetrySession::numericValue(const VorqTelemetrySample& sample, int channel) {
  // A negative position (-1 from channelIndex) or one past the row's values gives absent instead
  // of indexing out of range.
  if (channel < 0 || static_cast<std::size_t>(channel) >= sample.values.size()) {
    return std::nullopt;
  }
  return sample.values[static_cast<std::size_t>(channel)].number();
}

}  // namespace vorq
