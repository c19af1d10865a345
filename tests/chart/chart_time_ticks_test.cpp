#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/chart_sample_window.h"
#include "chart/chart_time_ticks.h"
#include "chart/rpm_chart_geometry.h"
#include "chart_test_support.h"

namespace vorq {
namespace {

using testing::FixedTextMetrics;
using testing::flatSamples;

TEST(ChartTimeTicksTest, StepIsTheSmallestNiceOneThatKeepsLabelsApartAndThreeInView) {
  struct Case {
    const char* what;
    double viewMs;
    double viewPixels;
    bool minuteForm;
    std::int64_t step;
  };
  // Labels need 60 px each.
  const Case cases[] = {
      {"whole 30 s flight", 30'000, 732, false, 5'000},
      {"15 s flight at 8x", 1'875, 732, false, 200},
      {"15 s flight at 4x", 3'750, 732, false, 500},
      {"narrow view: fewer than three at 5 s, so 2 s", 10'000, 150, false, 2'000},
      {"past a minute no step under a second", 2'000, 732, true, 1'000},
      {"an hour", 3'600'000, 732, true, 5 * 60'000},
      {"a single sample's 1 ms", 1, 732, false, 100},
      {"beyond a day: multiples of a day", 100.0 * 86'400'000, 700, true, 9LL * 86'400'000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chooseTimeTickStep(c.viewMs, c.viewPixels, 60.0, c.minuteForm), c.step) << c.what;
  }
}

TEST(ChartTimeTicksTest, NiceStepIsTheSmallestOneTwoOrFiveTimesAPowerOfTenNotBelowTheWish) {
  struct Case {
    double wanted;
    double step;
  };
  const Case cases[] = {
      {1.0, 1.0},
      {1.01, 2.0},
      {2.0, 2.0},
      {2.5, 5.0},
      {5.0, 5.0},
      {5.5, 10.0},
      {9.99, 10.0},
      {10.0, 10.0},
      {0.3, 0.5},
      {0.07, 0.1},
      {0.15, 0.2},
      {2'000.0, 2'000.0},
      {2'001.0, 5'000.0},
      {1.5e6, 2e6},
      {12'000.0 / 6.0, 2'000.0},
      // Rounding error above a nice step does not push it to the next one; a real excess does.
      {0.1 * 3.0 / 1.5, 0.2},
      {2.0 * (1.0 + 1e-12), 2.0},
      {2.0 * (1.0 + 1e-6), 5.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(niceStep(c.wanted), c.step) << "wanted " << c.wanted;
  }
}

struct TickFixture {
  RpmChartGeometry geometry;
  std::vector<ChartTimeTick> ticks;

  TickFixture(std::int64_t startMs, std::int64_t endMs, double zoom, double viewWidth = 800) {
    const RpmChartSeries samples = flatSamples(200, startMs, endMs, 9'000);
    geometry =
        computeRpmChartGeometry(ChartSampleWindow::of(samples), QSizeF(viewWidth * zoom, 300), {}, FixedTextMetrics());
    ticks = chartTimeTicks(geometry, viewWidth, FixedTextMetrics());
  }

  // The labels drawn when the view starts at `offset`: those whose tick is right of the RPM axis.
  [[nodiscard]] std::vector<std::string> labelsInView(double offset, double viewWidth = 800) const {
    std::vector<std::string> texts;
    for (const ChartTimeTick& tick : ticks) {
      const double x = tick.gridLine.x1();
      if (x >= offset + kPlotLeft && x <= offset + viewWidth) {
        texts.push_back(tick.label.text.toStdString());
      }
    }
    return texts;
  }
};

TEST(ChartTimeTicksTest, UnzoomedFlightGetsTicksOnWholeSteps) {
  const TickFixture fixture(0, 30'000, 1);
  EXPECT_EQ(fixture.labelsInView(0),
            (std::vector<std::string>{"0.0 s", "5.0 s", "10.0 s", "15.0 s", "20.0 s", "25.0 s", "30.0 s"}));
  const ChartTimeTick& middle = fixture.ticks[3];
  EXPECT_EQ(middle.timeMs, 15'000);
  EXPECT_EQ(middle.gridLine, QLineF(424, 8, 424, 270));
  EXPECT_EQ(middle.label.anchor, QPointF(424, 287));
  EXPECT_EQ(middle.label.topLeft, QPointF(424 - 18, 280));  // "15.0 s": 36 px, centred

  // A flight that does not start on a step gets its first tick at the next whole step.
  const TickFixture late(61'300, 240'000, 1);
  EXPECT_EQ(late.labelsInView(0).front(), "1:30");
  EXPECT_EQ(late.ticks.front().timeMs, 90'000);
}

TEST(ChartTimeTicksTest, EveryViewOfAZoomedChartShowsAtLeastThreeLabels) {
  struct Case {
    std::int64_t endMs;
    double zoom;
    double viewWidth;
  };
  const Case cases[] = {{15'000, 8, 800},  {15'000, 4, 800}, {15'000, 2, 800}, {30'000, 8, 500},
                        {600'000, 8, 800}, {3'000, 8, 800},  {15'000, 8, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.endMs) + " ms at " + std::to_string(c.zoom) + "x, view " +
                 std::to_string(c.viewWidth));
    const TickFixture fixture(0, c.endMs, c.zoom, c.viewWidth);
    const double largestOffset = c.viewWidth * c.zoom - c.viewWidth;
    for (double offset = 0; offset <= largestOffset; offset += 7) {
      EXPECT_GE(fixture.labelsInView(offset, c.viewWidth).size(), 3U) << "offset " << offset;
    }
  }
}

TEST(ChartTimeTicksTest, LabelsStayInsideTheCanvas) {
  // The last tick lies on the plot's right edge, 10 px from the canvas edge: its label is moved
  // left rather than cut off.
  for (const double zoom : {1.0, 4.0}) {
    const TickFixture fixture(0, 30'000, zoom);
    const ChartTimeTick& last = fixture.ticks.back();
    EXPECT_EQ(last.timeMs, 30'000);
    EXPECT_DOUBLE_EQ(last.label.topLeft.x() + 36, 800 * zoom) << zoom;
  }
  // Ticks before zero are whole steps too.
  const TickFixture negative(-12'000, 3'000, 1);
  EXPECT_EQ(negative.ticks.front().label.text.toStdString(), "-12.0 s");
}

}  // namespace
}  // namespace vorq
