/*
 * Tests how the panels under the RPM chart get their curves and scale. `storeOf` builds a session
 * column store from named integer columns, and `chartPanelContent` reads that store, or live
 * telemetry samples, plus the saved configuration into a panel's curves and optional limit line.
 * `countsPerSecond` turns a running counter into per-second event counts for the link panel.
 * `chartPanelScale` picks the y range and tick labels.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/session_column_store.h"
#include "chart/chart_panel_content.h"
#include "chart/chart_panel_painter.h"
#include "container/channel_table.h"

namespace vorq {
namespace {

// NaN marks a row with no value, both in the input columns and in expected output; it must be
// checked with `std::isnan`, since NaN never compares equal.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// A session of integer channels, one row every 100 ms; NaN leaves a row without a value.
std::shared_ptr<const analysis::SessionColumnStore> storeOf(const std::map<std::string, std::vector<double>>& columns) {
  // Every column becomes an "int64" channel named by its key, and the map's sorted key order fixes
  // the channel order.
  VorqTelemetrySession session;
  session.id = "session-0001";
  for (const auto& [id, values] : columns) {
    session.channels.push_back(
        {.id = id, .label = id, .valueType = "int64", .unit = "", .audience = "advanced", .enumValues = {}});
  }
  // The row count is taken from the first column, so the map must be non-empty and every column
  // must have at least that many rows.
  const std::size_t rows = columns.begin()->second.size();
  session.samples = VorqSampleTable(columns.size());
  for (std::size_t row = 0; row < rows; ++row) {
    std::vector<VorqValue> values;
    for (const auto& [id, column] : columns) {
      values.push_back(std::isnan(column[row]) ? VorqValue()
                                               : VorqValue::ofInteger(static_cast<std::int64_t>(column[row])));
    }
    // Row times step by 100 000, which with the microsecond `duration` below is one row every 100
    // ms.
    session.samples.append(static_cast<std::int64_t>(row) * 100'000, static_cast<std::int64_t>(row), values.data());
  }
  // The duration runs to the last row's time, so three rows give 200 ms.
  session.duration = std::chrono::microseconds(static_cast<std::int64_t>(rows - 1) * 100'000);
  return std::make_shared<const analysis::SessionColumnStore>(session);
}

std::vector<double> valuesOf(const ChartPanelCurve& curve) {
  std::vector<double> values;
  for (std::size_t i = 0; i < curve.series->size(); ++i) {
    values.push_back(curve.series->value(i));
  }
  return values;
}

std::vector<ChartPanelPoint> pointsOf(const ChartPanelCurve& curve) {
  std::vector<ChartPanelPoint> points;
  for (std::size_t i = 0; i < curve.series->size(); ++i) {
    points.push_back({curve.series->timeMs(i), curve.series->value(i)});
  }
  return points;
}

// Adapts (ms, counter) pairs to the time and value accessors `countsPerSecond` takes, one call per
// row index.
std::vector<ChartPanelPoint> counted(const std::vector<std::pair<std::int64_t, double>>& rows) {
  return countsPerSecond(
      rows.size(), [&](std::size_t row) { return rows[row].first; }, [&](std::size_t row) { return rows[row].second; });
}

struct RateCase {
  const char* name;
  std::vector<std::pair<std::int64_t, double>> rows;  // time in ms, counter
  std::vector<ChartPanelPoint> expected;
};

TEST(ChartPanelLinkRateTest, NewEventsOfEachSecondFromARunningCounter) {
  // In the first case, second 0 gains 7-5=2, second 1 gains 0 then 10-7=3, and second 2 gains
  // 11-10=1.
  const std::vector<RateCase> cases{
      {"steady counter: the increases of each second, the first row only sets the start",
       {{0, 5}, {500, 7}, {1000, 7}, {1500, 10}, {2000, 11}},
       {{0, 2}, {1000, 3}, {2000, 1}}},
      {"a counter that goes down restarted: its new value counts as new events",
       {{0, 40}, {500, 42}, {1000, 3}, {1500, 4}},
       {{0, 2}, {1000, 4}}},
      {"a restart to zero adds nothing, the count goes on from there",
       {{0, 9}, {1000, 0}, {2000, 2}},
       {{0, 0}, {1000, 0}, {2000, 2}}},
      {"rows without a value are skipped; the next increase is counted from the last value",
       {{0, 1}, {500, kNone}, {1200, 4}},
       {{0, 0}, {1000, 3}}},
      {"a long quiet gap lies at zero on both sides without a point for every second",
       {{0, 1}, {200, 2}, {60'000, 5}},
       {{0, 1}, {1000, 0}, {59'000, 0}, {60'000, 3}}},
      {"no value at all gives no points", {{0, kNone}, {100, kNone}}, {}},
  };
  for (const RateCase& test : cases) {
    EXPECT_EQ(counted(test.rows), test.expected) << test.name;
  }
}

TEST(ChartPanelContentTest, ErrorPanelFallsBackToMeasuredMinusTargetWhenTheGovernorRecordedNothing) {
  // Measured minus target over these rows is -100, 50 and -1000, the values expected whenever the
  // panel falls back from the governor's error.
  const std::vector<double> target{10'000, 10'000, 12'000};
  const std::vector<double> measured{9'900, 10'050, 11'000};
  struct Case {
    const char* name;
    std::map<std::string, std::vector<double>> columns;
    QString label;
    std::vector<double> values;
  };
  const std::vector<Case> cases{
      {"governor running: its own error",
       {{"motor.target_rpm", target}, {"motor.measured_rpm", measured}, {"governor.error_rpm", {100, -50, 1000}}},
       QStringLiteral("Error de RPM"),
       {100, -50, 1000}},
      {"every governor channel zero: measured minus target",
       {{"motor.target_rpm", target},
        {"motor.measured_rpm", measured},
        {"governor.error_rpm", {0, 0, 0}},
        {"governor.output_dshot", {0, 0, 0}}},
       QStringLiteral("RPM medidas − objetivo"),
       {-100, 50, -1000}},
      {"error zero but another governor channel moving: the governor's own error",
       {{"motor.target_rpm", target},
        {"motor.measured_rpm", measured},
        {"governor.error_rpm", {0, 0, 0}},
        {"governor.integral", {0, 3, 4}}},
       QStringLiteral("Error de RPM"),
       {0, 0, 0}},
      {"no governor channel at all: measured minus target",
       {{"motor.target_rpm", target}, {"motor.measured_rpm", measured}},
       QStringLiteral("RPM medidas − objetivo"),
       {-100, 50, -1000}},
      {"a row missing the measured RPM stays missing",
       {{"motor.target_rpm", target}, {"motor.measured_rpm", {9'900, kNone, 11'000}}},
       QStringLiteral("RPM medidas − objetivo"),
       {-100, kNone, -1000}},
  };
  for (const Case& test : cases) {
    // An empty configuration is enough for the error panel; only the stored channels decide which
    // curve and label it shows.
    const std::optional<ChartPanelContent> content = chartPanelContent(ChartPanel::error, storeOf(test.columns), {});
    ASSERT_TRUE(content) << test.name;
    ASSERT_EQ(content->curves.size(), 1U) << test.name;
    EXPECT_EQ(content->curves[0].label, test.label) << test.name;
    const std::vector<double> values = valuesOf(content->curves[0]);
    ASSERT_EQ(values.size(), test.values.size()) << test.name;
    for (std::size_t i = 0; i < values.size(); ++i) {
      // A missing row must stay NaN in the output rather than become a number, so NaN positions
      // are matched by `isnan`.
      EXPECT_TRUE(std::isnan(test.values[i]) ? std::isnan(values[i]) : values[i] == test.values[i])
          << test.name << " row " << i;
    }
  }
}

TEST(ChartPanelContentTest, PanelsReadTheSessionStoreAndTheSavedLimit) {
  // Only the two DShot channels exist here, so the panels that need other channels have nothing to
  // show.
  const auto store = storeOf({{"esc.command_dshot", {100, 200, 300}}, {"governor.output_dshot", {90, 190, 290}}});
  const JsonObject configuration{{"flight.delay_s", JsonValue(5)}, {"esc.dshot_limit", JsonValue(1600)}};
  const std::optional<ChartPanelContent> command = chartPanelContent(ChartPanel::command, store, configuration);
  ASSERT_TRUE(command);
  // Only the curves the session holds.
  ASSERT_EQ(command->curves.size(), 2U);
  // The second curve holds the governor's output column unchanged.
  EXPECT_EQ(valuesOf(command->curves[1]), (std::vector<double>{90, 190, 290}));
  // The limit line comes from the configuration's `esc.dshot_limit`, given here as 1600.
  EXPECT_EQ(command->limit, 1600.0);
  EXPECT_EQ(command->limitLabel, QStringLiteral("Límite DShot"));
  // Without a saved limit there is no dashed line.
  EXPECT_FALSE(chartPanelContent(ChartPanel::command, store, {})->limit);
  // A session without a panel's channels gets no panel.
  EXPECT_FALSE(chartPanelContent(ChartPanel::piTerms, store, {}));
  EXPECT_FALSE(chartPanelContent(ChartPanel::link, store, {}));
}

TEST(ChartPanelContentTest, LiveLinkPanelCountsTheSamplesCounters) {
  std::vector<TelemetrySample> samples(4);
  const std::int64_t crc[] = {10, 12, 1, 2};
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i].elapsed = std::chrono::milliseconds(static_cast<std::int64_t>(i) * 400);
    samples[i].telemetryCrcErrors = crc[i];
  }
  // The live overload takes telemetry samples and returns content directly, not an optional; it
  // yields two curves even though only the CRC counter changes.
  const ChartPanelContent link = chartPanelContent(ChartPanel::link, samples, std::nullopt);
  ASSERT_EQ(link.curves.size(), 2U);
  // 0 and 400 ms fall in second 0 (+2); 800 ms too, where the counter restarted at 1 (+1);
  // 1200 ms in second 1 (+1). Each count holds through its second.
  EXPECT_EQ(pointsOf(link.curves[0]), (std::vector<ChartPanelPoint>{{0, 3}, {1000, 3}, {1000, 1}, {2000, 1}}));
}

TEST(ChartPanelContentTest, RecordedLinkPanelHoldsEachSecondsCountThroughTheSecond) {
  // Rows every 100 ms: one CRC error in second 1, none after.
  std::vector<double> crc(30, 0);
  // Rows 15 onward, from 1 500 ms, hold 1, so the counter rises once inside second 1.
  for (std::size_t row = 15; row < crc.size(); ++row) {
    crc[row] = 1;
  }
  const std::optional<ChartPanelContent> link =
      chartPanelContent(ChartPanel::link, storeOf({{"esc.telemetry_crc_errors", crc}}), {});
  ASSERT_TRUE(link);
  ASSERT_EQ(link->curves.size(), 1U);
  // Three seconds come from the 30 rows (0 to 2 900 ms), each held flat: 0, then 1, then 0, with
  // the last held out to 3 000 ms.
  EXPECT_EQ(pointsOf(link->curves[0]),
            (std::vector<ChartPanelPoint>{{0, 0}, {1000, 0}, {1000, 1}, {2000, 1}, {2000, 0}, {3000, 0}}));
}

struct ScaleCase {
  std::optional<std::pair<double, double>> range;
  double low;
  double high;
  std::vector<QString> labels;
};

TEST(ChartPanelScaleTest, TakesInZeroAndEndsOnWholeStepsWithAtMostFourDivisions) {
  const std::vector<ScaleCase> cases{
      {std::pair{0.0, 1600.0}, 0, 2000, {"0", "500", "1000", "1500", "2000"}},
      {std::pair{-10'500.0, 200.0}, -15'000, 5000, {"-15000", "-10000", "-5000", "0", "5000"}},
      {std::pair{-850.0, 420.0}, -1000, 500, {"-1000", "-500", "0", "500"}},
      {std::pair{3.0, 7.0}, 0, 8, {"0", "2", "4", "6", "8"}},
      {std::pair{0.0, 0.3}, 0, 0.3, {"0.0", "0.1", "0.2", "0.3"}},
      // Nothing to show, or a flat zero: a unit range rather than a division by zero.
      {std::nullopt, 0, 1, {"0.0", "0.5", "1.0"}},
      {std::pair{0.0, 0.0}, 0, 1, {"0.0", "0.5", "1.0"}},
  };
  for (const ScaleCase& test : cases) {
    const ChartPanelScale scale = chartPanelScale(test.range);
    EXPECT_DOUBLE_EQ(scale.low, test.low);
    EXPECT_DOUBLE_EQ(scale.high, test.high);
    std::vector<QString> labels;
    // Each tick pairs its value with its label, and only the labels are compared here; low and
    // high are checked separately above.
    for (const auto& [value, text] : scale.ticks) {
      labels.push_back(text);
    }
    EXPECT_EQ(labels, test.labels);
  }
}

}  // namespace
}  // namespace vorq
