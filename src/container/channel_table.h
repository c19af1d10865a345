#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <variant>

#include "telemetry/telemetry_sample.h"

namespace vorq {

using EnumValueName = std::pair<std::string_view, std::string_view>;

// One channel's value in a sample, in the form the channel stores it: int64 and enum channels
// an integer, float64 channels a real, bool channels a boolean.
using ChannelValue = std::variant<std::int64_t, double, bool>;

// One channel of the fixed table the writer stores: its position in the table is its position
// in every sample row.
struct ChannelDefinition {
  std::string_view id;
  std::string_view label;
  std::string_view valueType;
  std::string_view unit;
  std::string_view interpolation;
  std::string_view category;
  std::string_view audience;
  bool defaultVisible;
  // Index text → snake_case value name, for the two enumerated channels only.
  std::span<const EnumValueName> enumValues;
  // The audience a reader gives the channel when a file leaves it out. This is a rule of the
  // format, older than the table's own audiences, and differs from them for some channels.
  std::string_view fallbackAudience;
  // What the writer stores for the channel from a recorded sample.
  ChannelValue (*value)(const TelemetrySample& sample);
};

inline constexpr std::size_t kChannelCount = 23;

// The ids of the channels other code looks up by name.
namespace channel_id {
inline constexpr std::string_view kTargetRpm = "motor.target_rpm";
inline constexpr std::string_view kMeasuredRpm = "motor.measured_rpm";
inline constexpr std::string_view kOpticalFilteredRpm = "motor.optical_filtered_rpm";
}  // namespace channel_id

const std::array<ChannelDefinition, kChannelCount>& channelTable();

// The table's entry for `id`, or null for a channel the table does not hold.
const ChannelDefinition* findChannel(std::string_view id);

// The audience of a channel that a file lists without one: the table's fallback for the
// table's channels, basic for any other "timer." channel, advanced for the rest.
std::string_view fallbackAudience(std::string_view channelId);

// The share of telemetry frames that arrived valid, in percent; 0 before any frame.
double telemetryQuality(const TelemetrySample& sample);

}  // namespace vorq
