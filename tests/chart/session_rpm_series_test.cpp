/*
 * Tests that rpmChartSeries turns each sample row of a session into one chart point, and that
 * hasRpmChart decides whether a session gets a chart. The series converts elapsed microseconds to
 * milliseconds. It finds the target, measured and filtered optical RPM channels by id, wherever
 * they sit among the channels. The helpers build sessions from a list of channel ids and rows of
 * values. Every channel gets the same float64 rpm descriptor, so only its id can tell the channels
 * apart.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/session_rpm_series.h"
#include "container/vorq_telemetry_file.h"

namespace vorq {
namespace {

VorqTelemetryChannel channel(std::string id) {
  return {std::move(id), "Canal", "float64", "rpm", "basic", {}};
}

// A session with the given channels, one row per entry of `rows` (its values in channel order).
VorqTelemetrySession session(const std::vector<std::string>& channelIds,
                             const std::vector<std::pair<std::int64_t, std::vector<VorqValue>>>& rows) {
  VorqTelemetrySession result;
  result.id = "session-0001";
  for (const std::string& id : channelIds) {
    result.channels.push_back(channel(id));
  }
  // The table is sized to the channel count before rows are added, and append receives only
  // values.data(), so each row must carry one value per channel, in channel order.
  result.samples = VorqSampleTable(channelIds.size());
  // Sequence numbers start at 40 and rise by one per row; the series tests never read them.
  std::int64_t sequence = 40;
  for (const auto& [elapsedUs, values] : rows) {
    result.samples.append(elapsedUs, sequence++, values.data());
  }
  return result;
}

TEST(SessionRpmSeriesTest, TakesTimeAndTheRpmChannelsRoundedHalfAwayFromZero) {
  // Channels in an order of their own, with some the chart does not draw.
  const VorqTelemetrySession recorded =
      session({"esc.command_dshot", "battery.voltage", "motor.optical_filtered_rpm", "motor.measured_rpm",
               "motor.target_rpm", "motor.optical_raw_rpm"},
              {{1'500,
                {VorqValue::ofInteger(1200), VorqValue::ofReal(16.2), VorqValue::ofReal(9'999.5),
                 VorqValue::ofReal(-2.5), VorqValue::ofInteger(10'500), VorqValue::ofReal(10'000.49)}},
               {2'999,
                {VorqValue::ofReal(1200.5), VorqValue(), VorqValue::ofInteger(std::numeric_limits<std::int64_t>::max()),
                 VorqValue::ofBoolean(true), VorqValue::ofText("10500"), VorqValue::ofInteger(7)}}});

  // Optical RPM comes from motor.optical_filtered_rpm, not the raw channel: in row two the
  // filtered value is int64 max and the raw value is 7, and the point holds max.
  const RpmChartSeries series = rpmChartSeries(recorded);
  ASSERT_EQ(series.size(), 2U);
  // Time is truncated, not rounded: 1500 µs gives 1 ms and 2999 µs gives 2 ms. Reals round half
  // away from zero: -2.5 gives -3 and 9999.5 gives 10000.
  EXPECT_EQ(series[0], (RpmChartPoint{.timeMs = 1, .targetRpm = 10'500, .measuredRpm = -3, .opticalRpm = 10'000}));
  // Boolean and text values count as 0; integers keep every digit.
  EXPECT_EQ(
      series[1],
      (RpmChartPoint{
          .timeMs = 2, .targetRpm = 0, .measuredRpm = 0, .opticalRpm = std::numeric_limits<std::int64_t>::max()}));
}

TEST(SessionRpmSeriesTest, MissingChannelsGiveZeroAndDecideWhetherThereIsAChart) {
  const VorqTelemetrySession withoutOptical = session(
      {"motor.target_rpm", "motor.measured_rpm"}, {{0, {VorqValue::ofInteger(10'500), VorqValue::ofInteger(10'480)}}});
  // Target and measured channels are enough for a chart; the absent optical channel reads as 0 in
  // every point.
  EXPECT_TRUE(hasRpmChart(withoutOptical));
  const RpmChartSeries series = rpmChartSeries(withoutOptical);
  ASSERT_EQ(series.size(), 1U);
  EXPECT_EQ(series[0], (RpmChartPoint{.timeMs = 0, .targetRpm = 10'500, .measuredRpm = 10'480, .opticalRpm = 0}));

  // Either of the two required channels on its own gives no chart.
  EXPECT_FALSE(hasRpmChart(session({"motor.target_rpm"}, {{0, {VorqValue::ofInteger(1)}}})));
  EXPECT_FALSE(hasRpmChart(session({"motor.measured_rpm"}, {{0, {VorqValue::ofInteger(1)}}})));
}

TEST(SessionRpmSeriesTest, RealsBeyondTheIntegerRangeAreClamped) {
  const VorqTelemetrySession recorded =
      session({"motor.target_rpm", "motor.measured_rpm"}, {{0, {VorqValue::ofReal(1e300), VorqValue::ofReal(-1e19)}},
                                                           {1, {VorqValue::ofReal(0.5), VorqValue::ofReal(-0.5)}}});
  const RpmChartSeries series = rpmChartSeries(recorded);
  // 1e300 lies above the int64 range and clamps to max; -1e19 lies below min (about -9.22e18) and
  // clamps to min.
  EXPECT_EQ(series[0].targetRpm, std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(series[0].measuredRpm, std::numeric_limits<std::int64_t>::min());
  // Halves round away from zero on both signs: 0.5 gives 1 and -0.5 gives -1.
  EXPECT_EQ(series[1].targetRpm, 1);
  EXPECT_EQ(series[1].measuredRpm, -1);
}

}  // namespace
}  // namespace vorq
