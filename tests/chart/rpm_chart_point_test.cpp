/*
 * Checks rpmChartSeries, which turns telemetry samples into chart points, one per sample in order,
 * and gives an empty series for no samples.
 */
#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "chart/rpm_chart_point.h"

namespace vorq {
namespace {

TelemetrySample liveSample(std::chrono::microseconds elapsed, std::int64_t target, std::int64_t measured,
                           std::int64_t opticalRaw, std::int64_t opticalFiltered) {
  TelemetrySample sample;
  sample.elapsed = elapsed;
  sample.sequence = 7;
  sample.targetRpm = target;
  sample.measuredRpm = measured;
  sample.opticalRawRpm = opticalRaw;
  sample.opticalFilteredRpm = opticalFiltered;
  sample.commandDshot = 1'234;
  return sample;
}

// Elapsed microseconds are cut down to whole milliseconds, not rounded: 1 999 µs gives 1 ms. The
// optical value is the filtered one, 9 100 rather than 9 000, and the point keeps no other field.
TEST(RpmChartPointTest, KeepsTheTimeInWholeMillisecondsAndTheFilteredOpticalCurve) {
  const std::vector<TelemetrySample> samples{
      liveSample(std::chrono::microseconds(1'999), 10'500, 10'432, 9'000, 9'100),
      liveSample(std::chrono::microseconds(11'999), 10'500, 10'480, 9'900, 9'950),
  };
  const RpmChartSeries series = rpmChartSeries(samples);
  ASSERT_EQ(series.size(), 2U);
  EXPECT_EQ(series[0], (RpmChartPoint{.timeMs = 1, .targetRpm = 10'500, .measuredRpm = 10'432, .opticalRpm = 9'100}));
  EXPECT_EQ(series[1], (RpmChartPoint{.timeMs = 11, .targetRpm = 10'500, .measuredRpm = 10'480, .opticalRpm = 9'950}));
  EXPECT_TRUE(rpmChartSeries(std::vector<TelemetrySample>{}).empty());
}

}  // namespace
}  // namespace vorq
