#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/session_column_store.h"
#include "chart/chart_range_statistics.h"
#include "container/channel_table.h"

namespace vorq {
namespace {

// A session with the target (whole numbers) and measured RPM (reals), one row every 100 ms, and
// no optical channel at all.
VorqTelemetrySession rpmSession() {
  VorqTelemetrySession session;
  session.id = "session-0001";
  session.channels = {{.id = std::string(channel_id::kTargetRpm),
                       .label = "RPM objetivo",
                       .valueType = "int64",
                       .unit = "rpm",
                       .audience = "basic",
                       .enumValues = {}},
                      {.id = std::string(channel_id::kMeasuredRpm),
                       .label = "RPM medidas",
                       .valueType = "float64",
                       .unit = "rpm",
                       .audience = "basic",
                       .enumValues = {}}};
  session.samples = VorqSampleTable(2);
  const std::int64_t targets[] = {10'000, 10'000, 12'000, 12'000, 8'000};
  const double measured[] = {9'990.5, 10'010.5, 11'995.0, 12'004.0, 8'000.0};
  for (std::size_t row = 0; row < 5; ++row) {
    const VorqValue values[] = {VorqValue::ofInteger(targets[row]), VorqValue::ofReal(measured[row])};
    session.samples.append(static_cast<std::int64_t>(row) * 100'000, static_cast<std::int64_t>(row), values);
  }
  session.duration = std::chrono::microseconds(400'000);
  return session;
}

std::vector<std::string> cells(const ChartRangeStatisticsRow& row) {
  return {
      row.channel.toStdString(),           row.min.toStdString(), row.max.toStdString(),       row.mean.toStdString(),
      row.standardDeviation.toStdString(), row.rms.toStdString(), row.peakToPeak.toStdString()};
}

TEST(ChartRangeStatisticsTest, FiguresOfEveryShownCurveOverTheRangeWithUnits) {
  const analysis::SessionColumnStore store(rpmSession());
  // 100 to 300 ms: rows 1 to 3, both ends included.
  const std::vector<ChartRangeStatisticsRow> rows = chartRangeStatistics(store, 100, 300, {});
  ASSERT_EQ(rows.size(), 3U);
  // Target 10 000, 12 000, 12 000: mean 11 333.3, population deviation 942.8, RMS 11 372.5.
  EXPECT_EQ(cells(rows[0]), (std::vector<std::string>{"RPM objetivo", "10000 rpm", "12000 rpm", "11333.3 rpm",
                                                      "942.8 rpm", "11372.5 rpm", "2000 rpm"}));
  // Measured reals keep a decimal on their extremes too.
  EXPECT_EQ(cells(rows[1])[1], "10010.5 rpm");
  EXPECT_EQ(cells(rows[1])[2], "12004.0 rpm");
  EXPECT_EQ(cells(rows[1])[6], "1993.5 rpm");
  // The session has no optical channel: its row says so rather than showing zeros.
  EXPECT_EQ(cells(rows[2]), (std::vector<std::string>{"RPM ópticas", "—", "—", "—", "—", "—", "—"}));
}

TEST(ChartRangeStatisticsTest, HiddenCurvesAndEmptyRangesAreLeftOut) {
  const analysis::SessionColumnStore store(rpmSession());
  const std::vector<ChartRangeStatisticsRow> measuredOnly = chartRangeStatistics(store, 0, 400, {false, true, false});
  ASSERT_EQ(measuredOnly.size(), 1U);
  EXPECT_EQ(measuredOnly[0].channel.toStdString(), "RPM medidas");

  // A range between two rows holds no value.
  const std::vector<ChartRangeStatisticsRow> between = chartRangeStatistics(store, 120, 180, {true, false, false});
  ASSERT_EQ(between.size(), 1U);
  EXPECT_EQ(between[0].mean.toStdString(), "—");
  // A range of one instant holds the row at that time.
  EXPECT_EQ(chartRangeStatistics(store, 400, 400, {true, false, false})[0].mean.toStdString(), "8000.0 rpm");
}

}  // namespace
}  // namespace vorq
