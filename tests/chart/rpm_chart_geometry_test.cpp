/*
 * Checks computeRpmChartGeometry against exact numbers. FixedTextMetrics fixes every label size,
 * so the plot rectangle, grid, labels and time and RPM mappings can be compared to the pixel.
 * Cases cover the ceiling rule, which curves and samples count toward it, empty and single-sample
 * lists, and canvases too small for a plot.
 */
#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "chart/chart_sample_window.h"
#include "chart/rpm_chart_geometry.h"
#include "chart_test_support.h"

namespace vorq {
namespace {

using testing::chartSample;
using testing::FixedTextMetrics;
using testing::flatSamples;

RpmChartGeometry geometryOf(const RpmChartSeries& samples, QSizeF canvas, RpmCurveVisibility curves = {}) {
  return computeRpmChartGeometry(ChartSampleWindow::of(samples), canvas, curves, FixedTextMetrics());
}

TEST(RpmChartGeometryTest, WorkedExampleOnAn800By300Canvas) {
  // 0 to 30 s, the largest shown value 13 500 (on the optical curve).
  RpmChartSeries samples = flatSamples(31, 0, 30'000, 9'000);
  samples[12].opticalRpm = 13'500;
  const RpmChartGeometry geometry = geometryOf(samples, QSizeF(800, 300));

  // On 800 x 300 the plot spans x 58 to 790 and y 8 to 270. The largest value, 13 500, is above 12
  // 000, so the ceiling rounds up to the next multiple of 4 000, which is 16 000.
  EXPECT_EQ(geometry.plot, QRectF(QPointF(58, 8), QPointF(790, 270)));
  EXPECT_DOUBLE_EQ(geometry.ceiling, 16'000.0);
  EXPECT_TRUE(geometry.drawsCurves);

  struct Row {
    const char* rpmText;
    double y;
  };
  // The grid splits the 262 px height into quarters of 65.5 px, each 4 000 rpm apart. For example,
  // 4 000 sits at 270 − 65.5 = 204.5.
  const Row rows[] = {{"16 000", 8}, {"12 000", 73.5}, {"8 000", 139}, {"4 000", 204.5}, {"0", 270}};
  for (std::size_t i = 0; i < kGridLineCount; ++i) {
    SCOPED_TRACE(i);
    const ChartAxisLabel& rpm = geometry.rpmLabels[i];
    EXPECT_EQ(rpm.text.toStdString(), rows[i].rpmText);
    EXPECT_EQ(rpm.anchor, QPointF(50, rows[i].y));
    // Right-aligned on x = 50, centred vertically on the grid line.
    EXPECT_EQ(rpm.topLeft, QPointF(50 - 6.0 * static_cast<double>(rpm.text.size()), rows[i].y - 7));
    EXPECT_EQ(geometry.horizontalGridLines[i], QLineF(58, rows[i].y, 790, rows[i].y));
  }
  EXPECT_EQ(geometry.axisLines[0], QLineF(58, 270, 790, 270));
  EXPECT_EQ(geometry.axisLines[1], QLineF(58, 8, 58, 270));
}

TEST(RpmChartGeometryTest, CeilingIsTheNextMultipleOf4000AndAtLeast12000) {
  struct Case {
    std::optional<std::int64_t> largest;
    double ceiling;
  };
  // Any value up to 12 000, including no value and negative values, gives 12 000. Above that the
  // ceiling is the next multiple of 4 000, so 25 000 becomes 28 000.
  const Case cases[] = {{std::nullopt, 12'000}, {0, 12'000},       {-5'000, 12'000}, {11'999, 12'000},
                        {12'000, 12'000},       {12'001, 16'000},  {16'000, 16'000}, {25'000, 28'000},
                        {28'001, 32'000},       {120'000, 120'000}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(rpmValueCeiling(c.largest), c.ceiling) << c.largest.value_or(-1);
  }
}

TEST(RpmChartGeometryTest, OnlyShownCurvesAndVisibleSamplesSetTheCeiling) {
  RpmChartSeries samples = {chartSample(1'000, 10'500, 25'000, 9'000), chartSample(2'000, 10'500, 11'000, 17'000)};
  EXPECT_DOUBLE_EQ(geometryOf(samples, QSizeF(800, 300)).ceiling, 28'000);
  // The flags read target, measured, optical. Hiding measured drops its 25 000, so optical's 17
  // 000 sets a ceiling of 20 000.
  EXPECT_DOUBLE_EQ(geometryOf(samples, QSizeF(800, 300), {true, false, true}).ceiling, 20'000);
  EXPECT_DOUBLE_EQ(geometryOf(samples, QSizeF(800, 300), {true, false, false}).ceiling, 12'000);
  EXPECT_DOUBLE_EQ(geometryOf(samples, QSizeF(800, 300), {false, false, false}).ceiling, 12'000);

  // A sample older than the first one (the device clock restarted) is not drawn and does not
  // raise the axis.
  samples.push_back(chartSample(500, 40'000, 40'000, 40'000));
  samples.push_back(chartSample(3'000, 1'000, 1'000, 1'000));
  const RpmChartGeometry restarted = geometryOf(samples, QSizeF(800, 300));
  // Only the 500 ms sample is left out. The later 3 000 ms sample still stretches the span to 2
  // 000 ms, and its 1 000 rpm values leave the ceiling at 28 000.
  EXPECT_DOUBLE_EQ(restarted.ceiling, 28'000);
  EXPECT_EQ(restarted.startMs, 1'000);
  EXPECT_EQ(restarted.spanMs, 2'000);
}

TEST(RpmChartGeometryTest, EmptyAndSingleSampleListsDrawAxesButNoCurves) {
  const RpmChartGeometry empty = geometryOf({}, QSizeF(800, 300));
  EXPECT_EQ(empty.startMs, 0);
  // With no samples the window defaults to 15 000 ms from 0 and a 12 000 ceiling, so the axes
  // still get labels.
  EXPECT_EQ(empty.spanMs, 15'000);
  EXPECT_DOUBLE_EQ(empty.ceiling, 12'000);
  EXPECT_EQ(empty.rpmLabels[0].text.toStdString(), "12 000");
  EXPECT_FALSE(empty.drawsCurves);

  const RpmChartGeometry single = geometryOf({chartSample(4'200, 10'500, 0, 0)}, QSizeF(800, 300));
  // A lone sample gets a 1 ms span instead of zero. Curves need at least two samples.
  EXPECT_EQ(single.spanMs, 1);
  EXPECT_FALSE(single.drawsCurves);

  EXPECT_TRUE(geometryOf(flatSamples(2, 0, 100, 1), QSizeF(800, 300)).drawsCurves);
}

TEST(RpmChartGeometryTest, CanvasWithoutRoomForAPlotDrawsNothing) {
  // The margins take 58 + 10 px across and 8 + 30 px down. A canvas 68 wide or 38 high therefore
  // leaves no plot, while 69 x 39 leaves one pixel each way.
  for (const QSizeF canvas : {QSizeF(68, 300), QSizeF(800, 38), QSizeF(0, 0), QSizeF(40, 20)}) {
    const RpmChartGeometry geometry = geometryOf(flatSamples(5, 0, 100, 1), canvas);
    EXPECT_FALSE(geometry.hasPlotArea) << canvas.width() << "x" << canvas.height();
    EXPECT_FALSE(geometry.drawsCurves);
  }
  EXPECT_TRUE(geometryOf(flatSamples(5, 0, 100, 1), QSizeF(69, 39)).hasPlotArea);
}

TEST(RpmChartGeometryTest, MapsTimesAndValuesIntoThePlot) {
  const RpmChartGeometry geometry = geometryOf(flatSamples(2, 10'000, 40'000, 12'000), QSizeF(800, 300));
  // x = 58 + 732 × (t − 10 000) / 30 000, so 25 000 ms lands at 58 + 366 = 424. With the 12 000
  // ceiling, y = 270 − 262 × v / 12 000 puts 6 000 at 139.
  EXPECT_DOUBLE_EQ(geometry.xForTime(10'000), 58);
  EXPECT_DOUBLE_EQ(geometry.xForTime(25'000), 424);
  EXPECT_DOUBLE_EQ(geometry.xForTime(40'000), 790);
  EXPECT_DOUBLE_EQ(geometry.yForValue(0), 270);
  EXPECT_DOUBLE_EQ(geometry.yForValue(6'000), 139);
  EXPECT_DOUBLE_EQ(geometry.yForValue(12'000), 8);
}

}  // namespace
}  // namespace vorq
