#include "analysis/enum_labels.h"

#include <span>

#include "container/channel_table.h"
#include "telemetry/fault_reason.h"
#include "telemetry/timer_state.h"

namespace vorq::analysis {
namespace {

std::span<const EnumValueName> storedNamesOf(std::string_view channelId) {
  for (const ChannelDefinition& definition : channelTable()) {
    if (definition.id == channelId) {
      return definition.enumValues;
    }
  }
  return {};
}

// The label goes with the name the file gives, not with the bare index: a file is free to
// number its values its own way, and the name is what says which state it means.
template <typename Enum, std::size_t Count>
EnumText textOf(const VorqTelemetryChannel* channel, std::string_view channelId, std::int64_t index,
                const std::array<Enum, Count>& values) {
  const std::string number = std::to_string(index);
  if (channel == nullptr) {
    return {number, number};
  }
  const auto entry = channel->enumValues.find(number);
  if (entry == channel->enumValues.end()) {
    return {number, number};
  }
  const std::span<const EnumValueName> names = storedNamesOf(channelId);
  for (std::size_t i = 0; i < names.size() && i < Count; ++i) {
    if (names[i].second == entry->second) {
      return {entry->second, std::string(label(values[i]))};
    }
  }
  return {entry->second, number};
}

}  // namespace

EnumText timerStateText(const VorqTelemetryChannel* channel, std::int64_t index) {
  return textOf(channel, "timer.state", index, kTimerStates);
}

EnumText faultReasonText(const VorqTelemetryChannel* channel, std::int64_t index) {
  return textOf(channel, "timer.fault_reason", index, kFaultReasons);
}

}  // namespace vorq::analysis
