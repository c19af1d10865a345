/*
 * Checks that reduceRpmCurves keeps the drawn picture while cutting dense curves down. Each dense
 * case of 20 000 samples is drawn twice on the same canvas: once as one path through every point,
 * and once from the reduced points. The two images are compared pixel by pixel, and differences
 * are allowed only on antialiased edges. A control test shows that the same comparison rejects a
 * naive decimation that keeps only the first and last point of each column. Sparse tests check
 * three things: points come back unchanged when nothing needs merging, only shown curves are
 * returned, and times that go back leave every segment in place.
 */
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <span>
#include <vector>

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "chart/chart_sample_window.h"
#include "chart/rpm_chart_drawing.h"
#include "chart/rpm_chart_geometry.h"
#include "chart/rpm_curve_reduction.h"
#include "chart_test_support.h"

namespace vorq {
namespace {

using testing::chartSample;
using testing::FixedTextMetrics;

// Logical size; blankImage multiplies it by the case's device pixel ratio, so 2.0 gives a 1200 x
// 400 image.
constexpr QSize kCanvas(600, 200);

// How a reduced drawing differs from the drawing of every segment. A pixel that differs clearly
// is allowed only where one of the two pictures is partly covered there, that is on an
// antialiased edge; a pixel that is solid in one and empty (or solid) in the other would be a
// missing or extra piece of curve.
struct ImageComparison {
  // Pixels with any alpha in the reference picture; the edge tolerance is a fraction of this
  // count.
  int coveredPixels = 0;
  int edgeDifferences = 0;
  int solidDifferences = 0;
};

// Alpha from 16 to 239 counts as an antialiased edge; values outside that band count as empty or
// solid.
bool partlyCovered(QRgb pixel) {
  return qAlpha(pixel) >= 16 && qAlpha(pixel) <= 239;
}

// Walks the reference's bounds and reads both images as 32-bit pixels, so both must share size and
// format, as blankImage ensures.
ImageComparison compareImages(const QImage& reference, const QImage& candidate) {
  ImageComparison result;
  for (int y = 0; y < reference.height(); ++y) {
    const auto* referenceLine = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
    const auto* candidateLine = reinterpret_cast<const QRgb*>(candidate.constScanLine(y));
    for (int x = 0; x < reference.width(); ++x) {
      const QRgb a = referenceLine[x];
      const QRgb b = candidateLine[x];
      result.coveredPixels += qAlpha(a) > 0 ? 1 : 0;
      // The largest difference on any one channel, so a pixel that is opaque in one picture and
      // transparent in the other scores 255.
      const int difference = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                       std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
      // Differences of 40 or less on every channel are not counted at all.
      if (difference <= 40) {
        continue;
      }
      // A partly covered pixel on either side makes this an edge difference rather than a solid
      // one.
      if (partlyCovered(a) || partlyCovered(b)) {
        ++result.edgeDifferences;
      } else {
        ++result.solidDifferences;
      }
    }
  }
  return result;
}

using Fixture = std::function<std::int64_t(std::size_t index, std::mt19937& random)>;

// value builds a sample's reading from its index and a shared random engine; devicePixelRatio
// scales both the images and the reduction's column width.
struct DenseCase {
  const char* name;
  std::size_t count;
  double devicePixelRatio;
  Fixture value;
};

// One dense measured curve on a 600 x 200 canvas, drawn in full and reduced.
class DenseCurveDrawing {
 public:
  // Fixed seed 11 makes the noisy case repeat exactly. Samples are 10 ms apart and carry the same
  // value on all three curves. The geometry uses the default visibility.
  explicit DenseCurveDrawing(const DenseCase& denseCase) : _case(denseCase) {
    std::mt19937 random(11);
    for (std::size_t i = 0; i < _case.count; ++i) {
      const std::int64_t value = _case.value(i, random);
      _samples.push_back(chartSample(static_cast<std::int64_t>(i) * 10, value, value, value));
    }
    _window = ChartSampleWindow::of(_samples);
    _geometry = computeRpmChartGeometry(_window, kCanvas, {}, FixedTextMetrics());
  }

  [[nodiscard]] QImage blankImage() const {
    const double ratio = _case.devicePixelRatio;
    // Physical pixels are logical size times ratio; setDevicePixelRatio below keeps painter
    // coordinates logical, so both drawings use the same points.
    QImage image(QSize(static_cast<int>(kCanvas.width() * ratio), static_cast<int>(kCanvas.height() * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
  }

  // The curve as written down: one path through every sample, stroked once.
  [[nodiscard]] QImage drawEverySegment() const {
    QImage image = blankImage();
    const std::vector<QPointF> points = rpmCurvePoints(_geometry, _window, RpmCurve::measured);
    // points.front() needs at least one point, which every dense case provides.
    QPainterPath path(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
      path.lineTo(points[i]);
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Both drawings clip to the plot, so nothing outside it can differ.
    painter.setClipRect(_geometry.plot);
    painter.strokePath(path, rpmCurvePen(rpmCurveColor(RpmCurve::measured)));
    return image;
  }

  [[nodiscard]] QImage drawPoints(std::span<const QPointF> points) const {
    QImage image = blankImage();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(_geometry.plot);
    strokeRpmCurve(painter, points, rpmCurveColor(RpmCurve::measured));
    return image;
  }

  [[nodiscard]] std::vector<QPointF> reducedPoints() const {
    // Only the measured curve is shown, so exactly one path is expected; an empty vector is
    // returned otherwise, so the comparison still runs.
    const std::vector<RpmCurvePath> paths =
        reduceRpmCurves(_geometry, _window, {false, true, false}, _case.devicePixelRatio);
    EXPECT_EQ(paths.size(), 1U);
    return paths.empty() ? std::vector<QPointF>{} : paths.front().points;
  }

  // Only the first and last sample of each column: the shape of a naive decimation.
  [[nodiscard]] std::vector<QPointF> firstAndLastPoints() const {
    const std::vector<QPointF> all = rpmCurvePoints(_geometry, _window, RpmCurve::measured);
    const double ratio = _case.devicePixelRatio;
    // Device column index: at ratio 2, x = 100.3 lands in column 200.
    const auto column = [&](std::size_t i) { return std::floor(all[i].x() * ratio); };
    std::vector<QPointF> kept;
    for (std::size_t i = 0; i < all.size(); ++i) {
      // A point is kept if it is first or last overall, or if a neighbour lies in another column.
      // That keeps the ends of each column's run and drops everything inside, including that
      // column's highest and lowest points.
      if (i == 0 || i + 1 == all.size() || column(i) != column(i - 1) || column(i) != column(i + 1)) {
        kept.push_back(all[i]);
      }
    }
    return kept;
  }

  [[nodiscard]] double devicePixelRatio() const { return _case.devicePixelRatio; }

 private:
  DenseCase _case;
  RpmChartSeries _samples;
  ChartSampleWindow _window;
  RpmChartGeometry _geometry;
};

// Each DenseCase from the instantiation below runs every TEST_P once.
class RpmCurveReductionTest : public ::testing::TestWithParam<DenseCase> {};

TEST_P(RpmCurveReductionTest, DrawsTheSamePictureAsEverySegment) {
  const DenseCurveDrawing drawing(GetParam());
  const std::vector<QPointF> reduced = drawing.reducedPoints();
  // At most eight points per device column of the 532 px wide plot.
  EXPECT_LE(reduced.size(), static_cast<std::size_t>(8 * 534 * drawing.devicePixelRatio()));

  const ImageComparison comparison = compareImages(drawing.drawEverySegment(), drawing.drawPoints(reduced));
  // No solid difference is allowed: any of them would be a piece of curve added or lost.
  EXPECT_EQ(comparison.solidDifferences, 0);
  // Edge pixels may differ where the stroke outline takes other turns inside a column, but
  // only a few of them.
  EXPECT_LT(comparison.edgeDifferences, comparison.coveredPixels / 50);
}

// Readings scattered around 9 000 with a standard deviation of 700, drawn from the shared engine.
std::int64_t noisy(std::size_t, std::mt19937& random) {
  return std::llround(9'000.0 + std::normal_distribution<double>(0.0, 700.0)(random));
}

// A square wave: indices 0 to 36 read 0, 37 to 73 read 10 500, and so on, so every edge is a
// vertical jump.
std::int64_t steps(std::size_t i, std::mt19937&) {
  return (i / 37) % 2 == 0 ? 0 : 10'500;
}

// t runs from 0 to almost 1, and the phase grows with t squared, so the swing between 1 000 and 11
// 000 speeds up along the series.
std::int64_t chirp(std::size_t i, std::mt19937&) {
  const double t = static_cast<double>(i) / 20'000.0;
  return std::llround(6'000.0 + 5'000.0 * std::sin(2.0 * M_PI * (3.0 + 400.0 * t) * t));
}

// A flat 5 000 with single-sample spikes to 14 000 at indices 500, 1497, … and dips to 0 at 700,
// 2001, …. Such isolated extremes sit inside a column and are dropped by firstAndLastPoints.
std::int64_t spikes(std::size_t i, std::mt19937&) {
  if (i % 997 == 500) {
    return 14'000;
  }
  if (i % 1'301 == 700) {
    return 0;
  }
  return 5'000;
}

// Runs the control on noise at ratio 1 and spikes at ratio 2, covering both scales of the
// tolerance.
TEST(RpmCurveComparisonTest, RejectsADecimationThatLosesTheExtremes) {
  // Guards the tolerance above: dropping each column's extremes must count as a fault.
  for (const DenseCase& denseCase :
       {DenseCase{"noise", 20'000, 1.0, noisy}, DenseCase{"spikes", 20'000, 2.0, spikes}}) {
    const DenseCurveDrawing drawing(denseCase);
    const ImageComparison comparison =
        compareImages(drawing.drawEverySegment(), drawing.drawPoints(drawing.firstAndLastPoints()));
    EXPECT_GT(comparison.solidDifferences, 0) << denseCase.name;
  }
}

// The lambda turns each case's name into the generated test's name.
INSTANTIATE_TEST_SUITE_P(
    DenseFixtures, RpmCurveReductionTest,
    ::testing::Values(DenseCase{"noise", 20'000, 1.0, noisy}, DenseCase{"steps", 20'000, 1.0, steps},
                      DenseCase{"chirp", 20'000, 1.0, chirp}, DenseCase{"spikes", 20'000, 1.0, spikes},
                      DenseCase{"noiseAtDoubleDensity", 20'000, 2.0, noisy},
                      DenseCase{"stepsAtDoubleDensity", 20'000, 2.0, steps}),
    [](const ::testing::TestParamInfo<DenseCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(RpmCurveReductionSparseTest, KeepsEveryPointWhenColumnsHoldOneSampleEach) {
  RpmChartSeries samples;
  samples.reserve(300);
  for (std::int64_t i = 0; i < 300; ++i) {
    // Readings change from sample to sample, so neighbouring points are not collinear and a kept
    // list is really every point.
    samples.push_back(chartSample(i * 100, 10'500, 9'000 + (i * 37) % 900, (i * 53) % 1'000));
  }
  const ChartSampleWindow window = ChartSampleWindow::of(samples);
  const RpmChartGeometry geometry = computeRpmChartGeometry(window, QSizeF(1200, 400), {}, FixedTextMetrics());
  const std::vector<RpmCurvePath> paths = reduceRpmCurves(geometry, window, {}, 1.0);
  ASSERT_EQ(paths.size(), 3U);
  for (const RpmCurvePath& path : paths) {
    // Times here only increase, so each path reports itself as ordered by x.
    EXPECT_TRUE(path.orderedByX);
    EXPECT_EQ(path.points, rpmCurvePoints(geometry, window, path.curve));
  }
}

TEST(RpmCurveReductionSparseTest, DrawsCurvesInOrderAndOnlyTheShownOnes) {
  const RpmChartSeries samples = testing::flatSamples(10, 0, 1'000, 5'000);
  const ChartSampleWindow window = ChartSampleWindow::of(samples);
  const RpmChartGeometry geometry = computeRpmChartGeometry(window, QSizeF(800, 300), {}, FixedTextMetrics());
  const std::vector<RpmCurvePath> paths = reduceRpmCurves(geometry, window, {true, false, true}, 1.0);
  ASSERT_EQ(paths.size(), 2U);
  EXPECT_EQ(paths[0].curve, RpmCurve::target);
  EXPECT_EQ(paths[1].curve, RpmCurve::optical);
  EXPECT_TRUE(reduceRpmCurves(geometry, window, {false, false, false}, 1.0).empty());
  // A window of one sample yields no paths at all.
  const ChartSampleWindow single = ChartSampleWindow::of(std::span(samples).first(1));
  const RpmChartGeometry singleGeometry = computeRpmChartGeometry(single, QSizeF(800, 300), {}, FixedTextMetrics());
  EXPECT_TRUE(reduceRpmCurves(singleGeometry, single, {}, 1.0).empty());
}

TEST(RpmCurveReductionSparseTest, TimesThatGoBackKeepEverySegment) {
  RpmChartSeries samples;
  for (int i = 0; i < 4'000; ++i) {
    // The clock jumps back by 10 s halfway, but stays after the first sample.
    const std::int64_t time = 5'000 + (i < 2'000 ? i * 10 : (i - 2'000) * 10 + 10'000);
    samples.push_back(chartSample(time, 1'000 + i, 2'000, 3'000));
  }
  // Setting the first sample to 0 keeps every later time after it, while the list stays unordered.
  samples.front().timeMs = 0;
  const ChartSampleWindow window = ChartSampleWindow::of(samples);
  ASSERT_FALSE(window.timesOrdered());
  const RpmChartGeometry geometry = computeRpmChartGeometry(window, QSizeF(800, 300), {}, FixedTextMetrics());
  const std::vector<RpmCurvePath> paths = reduceRpmCurves(geometry, window, {true, false, false}, 1.0);
  ASSERT_EQ(paths.size(), 1U);
  // The path is flagged as unordered, and its points equal the full list from rpmCurvePoints with
  // nothing removed.
  EXPECT_FALSE(paths[0].orderedByX);
  EXPECT_EQ(paths[0].points, rpmCurvePoints(geometry, window, RpmCurve::target));
}

}  // namespace
}  // namespace vorq
