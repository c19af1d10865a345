#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "chart/chart_sample_window.h"
#include "chart/rpm_chart_geometry.h"
#include "chart/rpm_chart_read_out.h"
#include "chart_test_support.h"

namespace vorq {
namespace {

using testing::chartSample;
using testing::FixedTextMetrics;

// An 800 x 300 canvas: the plot runs from x 58 to 790 (732 wide) and y 8 to 270.
class RpmChartReadOutTest : public ::testing::Test {
 protected:
  std::optional<RpmChartReadOut> readOutAt(QPointF pointer, RpmCurveVisibility curves = {},
                                           QSizeF canvas = QSizeF(800, 300)) {
    _window = ChartSampleWindow::of(_samples);
    const RpmChartGeometry geometry = computeRpmChartGeometry(_window, canvas, curves, FixedTextMetrics());
    return computeRpmChartReadOut(geometry, _window, curves, pointer, FixedTextMetrics());
  }

  // Samples at 0, 1 and 2 s whose widest read-out line has 19 characters.
  RpmChartSeries _samples = {chartSample(0, 10'500, 8'000, 0), chartSample(1'000, 10'500, 9'876, 0),
                             chartSample(2'000, 10'500, 9'400, 0)};

 private:
  ChartSampleWindow _window;
};

TEST_F(RpmChartReadOutTest, ListsTimeAndEachShownCurveWithMarkersOnTheCursor) {
  const auto readOut = readOutAt(QPointF(424, 100));
  ASSERT_TRUE(readOut);
  EXPECT_EQ(readOut->sampleIndex, 1U);
  EXPECT_DOUBLE_EQ(readOut->cursorX, 424);
  EXPECT_EQ(readOut->cursorLine, QLineF(424, 8, 424, 270));

  ASSERT_EQ(readOut->lines.size(), 4U);
  const char* texts[] = {"Tiempo  1.0 s", "Objetivo  10500 rpm", "RPM DShot  9876 rpm", "RPM ópticas  0 rpm"};
  const QColor colors[] = {Qt::white, rpmCurveColor(RpmCurve::target), rpmCurveColor(RpmCurve::measured),
                           rpmCurveColor(RpmCurve::optical)};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(readOut->lines[i].text.toStdString(), texts[i]);
    EXPECT_EQ(readOut->lines[i].color, colors[i]);
    // Widest line 19 characters: the box is 153 x 76 at (436, 112); text starts 10 in, 8 down.
    EXPECT_EQ(readOut->lines[i].topLeft, QPointF(446, 120 + 15.0 * static_cast<double>(i)));
  }
  EXPECT_EQ(readOut->box, QRectF(436, 112, 153, 76));

  // Ceiling 12 000 over a 262 px high plot.
  ASSERT_EQ(readOut->markers.size(), 3U);
  EXPECT_EQ(readOut->markers[0].center, QPointF(424, 270 - 262.0 * 10'500 / 12'000));
  EXPECT_EQ(readOut->markers[1].center, QPointF(424, 270 - 262.0 * 9'876 / 12'000));
  EXPECT_EQ(readOut->markers[2].center, QPointF(424, 270));
  EXPECT_EQ(readOut->markers[2].color, rpmCurveColor(RpmCurve::optical));
}

TEST_F(RpmChartReadOutTest, HiddenCurvesLeaveOnlyTheirLinesAndMarkersOut) {
  const auto measuredOnly = readOutAt(QPointF(424, 100), {false, true, false});
  ASSERT_TRUE(measuredOnly);
  ASSERT_EQ(measuredOnly->lines.size(), 2U);
  EXPECT_EQ(measuredOnly->lines[1].text.toStdString(), "RPM DShot  9876 rpm");
  ASSERT_EQ(measuredOnly->markers.size(), 1U);
  EXPECT_EQ(measuredOnly->box.height(), 2 * 15.0 + 16);

  const auto none = readOutAt(QPointF(424, 100), {false, false, false});
  ASSERT_TRUE(none);
  ASSERT_EQ(none->lines.size(), 1U);
  EXPECT_EQ(none->lines[0].text.toStdString(), "Tiempo  1.0 s");
  EXPECT_TRUE(none->markers.empty());
}

TEST_F(RpmChartReadOutTest, PointerBeyondThePlotActsAsOnItsEdge) {
  EXPECT_EQ(readOutAt(QPointF(-40, 100))->sampleIndex, 0U);
  EXPECT_EQ(readOutAt(QPointF(20, 100))->sampleIndex, 0U);
  EXPECT_EQ(readOutAt(QPointF(2'000, 100))->sampleIndex, 2U);
}

TEST_F(RpmChartReadOutTest, PointerHalfwayBetweenTwoSamplesChoosesTheEarlier) {
  // 500 ms after the first sample is x = 58 + 732 / 4.
  EXPECT_EQ(readOutAt(QPointF(241, 100))->sampleIndex, 0U);
  EXPECT_EQ(readOutAt(QPointF(241.4, 100))->sampleIndex, 1U);

  // Several samples at the chosen time: the first of them.
  _samples = {chartSample(0, 1, 1, 1), chartSample(1'000, 2, 2, 2), chartSample(1'000, 3, 3, 3),
              chartSample(2'000, 4, 4, 4)};
  EXPECT_EQ(readOutAt(QPointF(424, 100))->sampleIndex, 1U);
  EXPECT_EQ(readOutAt(QPointF(58 + 732 * 0.7, 100))->sampleIndex, 1U);
  EXPECT_EQ(readOutAt(QPointF(58 + 732 * 0.76, 100))->sampleIndex, 3U);
}

TEST_F(RpmChartReadOutTest, BoxStaysInsideThePlotNearEveryEdge) {
  struct Case {
    const char* name;
    QPointF pointer;
    QSizeF canvas;
    QPointF boxTopLeft;
  };
  // The box is 153 x 76 with all curves shown.
  const Case cases[] = {
      {"left edge: to the right of the cursor", QPointF(58, 8), QSizeF(800, 300), QPointF(70, 20)},
      {"right edge: flips to the left", QPointF(785, 100), QSizeF(800, 300), QPointF(790 - 12 - 153, 112)},
      {"bottom edge: pushed up to end on the axis", QPointF(424, 260), QSizeF(800, 300), QPointF(436, 270 - 76)},
      {"above the plot: not above its top", QPointF(424, -50), QSizeF(800, 300), QPointF(436, 8)},
      {"box wider than the plot starts at its left", QPointF(150, 20), QSizeF(200, 300), QPointF(58, 32)},
      {"box taller than the plot starts at its top", QPointF(424, 40), QSizeF(800, 80), QPointF(436, 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto readOut = readOutAt(c.pointer, {}, c.canvas);
    ASSERT_TRUE(readOut);
    EXPECT_EQ(readOut->box.topLeft(), c.boxTopLeft);
    EXPECT_EQ(readOut->box.size(), QSizeF(153, 76));
  }
}

TEST_F(RpmChartReadOutTest, NeedsTwoVisibleSamplesAndAPlot) {
  _samples.resize(1);
  EXPECT_FALSE(readOutAt(QPointF(424, 100)));
  _samples.clear();
  EXPECT_FALSE(readOutAt(QPointF(424, 100)));
  _samples = {chartSample(0, 1, 1, 1), chartSample(10, 1, 1, 1)};
  EXPECT_TRUE(readOutAt(QPointF(424, 100)));
  EXPECT_FALSE(readOutAt(QPointF(30, 10), {}, QSizeF(60, 300)));
}

TEST_F(RpmChartReadOutTest, UnorderedTimesAreScannedAndOlderSamplesSkipped) {
  // The device clock restarted: the sample at 500 ms is older than the first and not drawn.
  _samples = {chartSample(1'000, 1, 1, 1), chartSample(3'000, 2, 2, 2), chartSample(500, 3, 3, 3),
              chartSample(2'000, 4, 4, 4)};
  // The window runs from the first to the last sample, 1 to 2 s. At 1.9 s the nearest is the
  // sample at 2 s, fourth in the list.
  const auto readOut = readOutAt(QPointF(58 + 732 * 0.9, 100));
  ASSERT_TRUE(readOut);
  EXPECT_EQ(readOut->sampleIndex, 3U);
  EXPECT_EQ(readOutAt(QPointF(58, 100))->sampleIndex, 0U);
  // At 1.5 s the samples at 1 s and 2 s tie: the earlier one in the list wins.
  EXPECT_EQ(readOutAt(QPointF(58 + 732 * 0.5, 100))->sampleIndex, 0U);
}

// The rule written out as a scan: a later sample replaces the choice only when strictly closer.
std::size_t scanNearest(const ChartSampleWindow& window, std::int64_t timeMs) {
  std::size_t chosen = 0;
  for (std::size_t k = 1; k < window.visibleCount(); ++k) {
    const auto distance = [&](std::size_t i) { return std::llabs(window.visible(i).timeMs - timeMs); };
    if (distance(k) < distance(chosen)) {
      chosen = k;
    }
  }
  return chosen;
}

TEST(NearestVisibleSampleTest, BinarySearchAgreesWithTheScanOnOrderedTimesWithRepeats) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> step(0, 3);
  for (int round = 0; round < 50; ++round) {
    RpmChartSeries samples;
    std::int64_t time = std::uniform_int_distribution<std::int64_t>(-50, 50)(random);
    const int count = std::uniform_int_distribution<int>(1, 40)(random);
    for (int i = 0; i < count; ++i) {
      samples.push_back(chartSample(time, i, i, i));
      time += step(random);
    }
    const ChartSampleWindow window = ChartSampleWindow::of(samples);
    ASSERT_TRUE(window.timesOrdered());
    for (std::int64_t target = samples.front().timeMs - 5; target <= time + 5; ++target) {
      ASSERT_EQ(nearestVisibleSample(window, target), scanNearest(window, target))
          << "round " << round << " target " << target;
    }
  }
}

}  // namespace
}  // namespace vorq
