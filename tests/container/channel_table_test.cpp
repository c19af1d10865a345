#include "container/channel_table.h"

#include <gtest/gtest.h>

namespace vorq {
namespace {

// A file that lists a channel without its audience gets the format's fallback, which is not
// the table's own audience for every channel (the optical RPM is basic in the table).
TEST(ChannelTableTest, FallbackAudienceFollowsTheFormatsRuleNotTheTablesAudience) {
  struct Case {
    std::string_view id;
    std::string_view audience;
  };
  for (const Case& test :
       {Case{"motor.target_rpm", "basic"}, Case{"motor.measured_rpm", "basic"}, Case{"timer.state", "basic"},
        Case{"timer.fault_reason", "basic"}, Case{"timer.battery_voltage", "basic"}, Case{"governor.active", "basic"},
        Case{"governor.proportional", "development"}, Case{"governor.integral", "development"},
        Case{"governor.output_dshot", "development"}, Case{"motor.optical_filtered_rpm", "advanced"},
        Case{"motor.optical_raw_rpm", "advanced"}, Case{"esc.telemetry_quality", "advanced"},
        Case{"bench.temperature", "advanced"}, Case{"", "advanced"}}) {
    EXPECT_EQ(fallbackAudience(test.id), test.audience) << test.id;
  }
}

// Every row value must have the form its channel declares, or the reader refuses the file.
TEST(ChannelTableTest, EachChannelsValueHasTheFormOfItsValueType) {
  const TelemetrySample sample;
  for (const ChannelDefinition& channel : channelTable()) {
    const ChannelValue value = channel.value(sample);
    if (channel.valueType == "int64" || channel.valueType == "enum") {
      EXPECT_TRUE(std::holds_alternative<std::int64_t>(value)) << channel.id;
    } else if (channel.valueType == "float64") {
      EXPECT_TRUE(std::holds_alternative<double>(value)) << channel.id;
    } else {
      EXPECT_EQ(channel.valueType, "bool") << channel.id;
      EXPECT_TRUE(std::holds_alternative<bool>(value)) << channel.id;
    }
  }
}

TEST(ChannelTableTest, NamedIdsAreChannelsOfTheTable) {
  for (const std::string_view id :
       {channel_id::kTargetRpm, channel_id::kMeasuredRpm, channel_id::kOpticalFilteredRpm}) {
    const ChannelDefinition* channel = findChannel(id);
    ASSERT_NE(channel, nullptr) << id;
    EXPECT_EQ(channel->id, id);
  }
  EXPECT_EQ(findChannel("motor.unknown"), nullptr);
}

}  // namespace
}  // namespace vorq
