#include "chart/comparison_rpm_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "analysis/comparison_columns.h"
#include "analysis/synthetic_session.h"

namespace vorq {
namespace {

// Ten seconds held at `rpm` against a 6000 rpm target, sampled every 100 ms.
std::shared_ptr<const analysis::SessionColumnStore> heldAt(double rpm) {
  testing::SyntheticSession flight;
  for (std::int64_t i = 0; i <= 100; ++i) {
    flight.samples.push_back(testing::flightSample(i * 100'000, i + 1, TimerState::governor, 6000, rpm));
  }
  return comparisonColumns(flight.build());
}

// The leftmost and rightmost columns holding pixels close to `colour` (the curves are
// antialiased, so few pixels have it exactly); {-1, -1} without any.
std::pair<int, int> columnsOf(const QImage& image, QColor colour) {
  std::pair<int, int> extent{-1, -1};
  for (int x = 0; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      const QColor pixel = image.pixelColor(x, y);
      if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
              std::abs(pixel.blue() - colour.blue()) <
          60) {
        if (extent.first < 0) extent.first = x;
        extent.second = x;
        break;
      }
    }
  }
  return extent;
}

// The second flight, shifted ten seconds on, lies beside the first: each curve in its colour
// over its own half of the shared time axis.
TEST(ComparisonRpmPainterTest, EachSessionIsDrawnInItsColourWhereItsShiftPutsIt) {
  const std::vector<ComparisonCurve> curves{
      {.columns = heldAt(5000.0), .shiftUs = 0, .color = comparisonColor(0)},
      {.columns = heldAt(3000.0), .shiftUs = 10'000'000, .color = comparisonColor(1)}};
  const ComparisonTimeSpan span = comparisonTimeSpan(curves);
  EXPECT_EQ(span.fromUs, 0);
  EXPECT_EQ(span.toUs, 20'000'000);

  QImage image(800, 300, QImage::Format_ARGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    paintComparisonChart(painter, QRectF(0, 0, 800, 300), curves,
                         {.text = Qt::white, .grid = QColor(40, 40, 40), .font = QFont()});
  }
  const auto [firstFrom, firstTo] = columnsOf(image, comparisonColor(0));
  const auto [secondFrom, secondTo] = columnsOf(image, comparisonColor(1));
  ASSERT_GE(firstFrom, 0);
  ASSERT_GE(secondFrom, 0);
  // Half of the plot each, end to end: the first ends about where the second begins.
  EXPECT_NEAR(firstTo, secondFrom, 3);
  EXPECT_NEAR(firstTo - firstFrom, secondTo - secondFrom, 3);
  EXPECT_GT(firstTo - firstFrom, 300);
}

TEST(ComparisonRpmPainterTest, TheFramePlacesAlignedTimesAcrossThePlotAndBack) {
  // Ten seconds shifted two back, over 0–10 s unshifted: the span is −2 s to 10 s.
  const std::vector<ComparisonCurve> curves{{heldAt(6000.0), -2'000'000, comparisonColor(0)},
                                            {heldAt(5000.0), 0, comparisonColor(1)}};
  const ComparisonChartFrame frame = comparisonChartFrame(QRectF(0, 0, 800, 300), curves);
  ASSERT_EQ(frame.span.fromUs, -2'000'000);
  ASSERT_EQ(frame.span.toUs, 10'000'000);
  const double left = frame.plot.left();
  const double right = frame.plot.right();
  struct Case {
    double x;
    std::int64_t timeMs;
  };
  const Case cases[] = {{left, -2000}, {right, 10000}, {(left + right) / 2, 4000}, {0.0, -2000}, {2000.0, 10000}};
  for (const Case& c : cases) {
    EXPECT_EQ(frame.timeAt(c.x), c.timeMs) << "x " << c.x;
  }
  EXPECT_DOUBLE_EQ(frame.xForTime(-2000), left);
  EXPECT_DOUBLE_EQ(frame.xForTime(10000), right);
  EXPECT_NEAR(frame.xForTime(frame.timeAt(300.0)), 300.0, 0.1) << "a time read off the plot goes back to its place";
}

}  // namespace
}  // namespace vorq
