#pragma once

#include <array>
#include <span>
#include <string_view>
#include <utility>

namespace vorq {

using EnumValueName = std::pair<std::string_view, std::string_view>;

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
};

inline constexpr std::size_t kChannelCount = 23;

const std::array<ChannelDefinition, kChannelCount>& channelTable();

}  // namespace vorq
