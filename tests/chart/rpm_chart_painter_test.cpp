/*
 * Paints RpmChartPainter into transparent images and reads pixels back to check what each frame
 * shows. The fixture gives the painter 50 flat samples over 1 s at 7 000 rpm, and each test
 * changes visibility, samples, phase overlay or pointer before comparing frames or pixels. Hovered
 * frames are compared with a fresh painter's, and a wide canvas painted in part must match that
 * part of the whole frame.
 */
#include <vector>

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

#include "chart/chart_phase_overlay.h"
#include "chart/rpm_chart_drawing.h"
#include "chart/rpm_chart_painter.h"
#include "chart_test_support.h"
#include "look/embedded_font.h"

namespace vorq {
namespace {

using testing::chartSample;

// Each call paints a whole frame into a fresh transparent image, so any pixel left at alpha 0 was
// not painted.
QImage paintFrame(RpmChartPainter& painter, QSize size, std::optional<QPointF> pointer = std::nullopt) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter canvas(&image);
  painter.paint(canvas, QSizeF(size), pointer);
  return image;
}

// Full opacity is required as well, so antialiased or blended edge pixels do not count as the
// curve colour.
bool sameColor(QRgb pixel, const QColor& color) {
  return qAlpha(pixel) == 255 && qRed(pixel) == color.red() && qGreen(pixel) == color.green() &&
         qBlue(pixel) == color.blue();
}

// 1 s of samples on an 800 x 300 canvas; every curve at 7 000 RPM of the 12 000 axis, so the
// curves cover pixel row 117 (y = 270 - 262 * 7 / 12).
class RpmChartPainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _samples = testing::flatSamples(50, 0, 1'000, 7'000);
    _painter.setSamples(_samples);
  }

  RpmChartSeries _samples;
  RpmChartPainter _painter{themeFontFamily()};
};

TEST_F(RpmChartPainterTest, LaterCurvesAreDrawnOverEarlierOnes) {
  const QImage all = paintFrame(_painter, QSize(800, 300));
  // All three curves lie on the same row, so that pixel shows whichever curve is drawn last:
  // optical over measured over target.
  EXPECT_TRUE(sameColor(all.pixel(400, 117), rpmCurveColor(RpmCurve::optical)));

  _painter.setCurveVisibility({true, true, false});
  EXPECT_TRUE(sameColor(paintFrame(_painter, QSize(800, 300)).pixel(400, 117), rpmCurveColor(RpmCurve::measured)));
  _painter.setCurveVisibility({true, false, false});
  EXPECT_TRUE(sameColor(paintFrame(_painter, QSize(800, 300)).pixel(400, 117), rpmCurveColor(RpmCurve::target)));
  _painter.setCurveVisibility({false, false, false});
  EXPECT_EQ(qAlpha(paintFrame(_painter, QSize(800, 300)).pixel(400, 117)), 0);
}

TEST_F(RpmChartPainterTest, CurvesAreClippedToThePlot) {
  // Negative values would run below the time axis (y 270).
  _samples = testing::flatSamples(50, 0, 1'000, -3'000);
  _painter.setSamples(_samples);
  const QImage image = paintFrame(_painter, QSize(800, 300));
  for (int y = 272; y < 300; ++y) {
    EXPECT_FALSE(sameColor(image.pixel(400, y), rpmCurveColor(RpmCurve::optical))) << y;
  }
}

TEST_F(RpmChartPainterTest, NewDataWithTheSameListIsDrawnAfresh) {
  const QImage before = paintFrame(_painter, QSize(800, 300));
  for (RpmChartPoint& sample : _samples) {
    sample.opticalRpm = 3'000;
  }
  // Same list, same count: only the new setSamples call tells the _painter.
  _painter.setSamples(_samples);
  const QImage after = paintFrame(_painter, QSize(800, 300));
  EXPECT_NE(before, after);
  // 3 000 RPM: y = 204.5, row 204.
  EXPECT_TRUE(sameColor(after.pixel(400, 204), rpmCurveColor(RpmCurve::optical)));
}

TEST_F(RpmChartPainterTest, PointerFramesMatchAFreshPainterAndLeaveTheLayerUntouched) {
  const QImage plain = paintFrame(_painter, QSize(800, 300));
  // The pointer adds a read-out, so the hovered frame differs from the plain one. A fresh painter
  // with the same samples must produce it exactly, so the frame depends on nothing painted before.
  const QImage hovered = paintFrame(_painter, QSize(800, 300), QPointF(300, 120));
  EXPECT_NE(plain, hovered);

  RpmChartPainter fresh(themeFontFamily());
  fresh.setSamples(_samples);
  EXPECT_EQ(paintFrame(fresh, QSize(800, 300), QPointF(300, 120)), hovered);
  // Moving the pointer away again gives back the plain frame.
  EXPECT_EQ(paintFrame(_painter, QSize(800, 300)), plain);
}

TEST_F(RpmChartPainterTest, VisiblePartOfAWideCanvasMatchesThatPartOfTheWholeFrame) {
  RpmChartSeries wavy;
  wavy.reserve(5'000);
  for (std::int64_t i = 0; i < 5'000; ++i) {
    // One sample every 20 ms gives a 100 s series. The modulo terms vary measured and optical from
    // sample to sample within 3 000 and 4 000 rpm bands.
    wavy.push_back(chartSample(i * 20, 10'500, 8'000 + (i * 7919) % 3'000, 6'000 + (i * 104'729) % 4'000));
  }
  _painter.setSamples(wavy);
  const QImage whole = paintFrame(_painter, QSize(2'400, 300));

  QImage part(QSize(1'000, 300), QImage::Format_ARGB32_Premultiplied);
  part.fill(Qt::transparent);
  {
    QPainter canvas(&part);
    // The painter gets the whole canvas size and the visible rectangle from x 900 to 1 900.
    // Shifting by -900 puts that rectangle at the image's origin, so it can be compared with the
    // same columns cropped from a full frame.
    canvas.translate(-900, 0);
    _painter.paint(canvas, QSizeF(2'400, 300), QPointF(1'300, 150), QRectF(900, 0, 1'000, 300));
  }
  const QImage wholeWithPointer = paintFrame(_painter, QSize(2'400, 300), QPointF(1'300, 150));
  // The pointer must change the frame, so the match below covers the read-out as well as the
  // curves.
  EXPECT_NE(whole, wholeWithPointer);
  EXPECT_EQ(part, wholeWithPointer.copy(900, 0, 1'000, 300));
}

TEST_F(RpmChartPainterTest, ReadOutPaintsOnlyInsideItsBoundsSoPointerMovesCanRepaintJustThere) {
  // The canvas repaints only where the read-out was and where it goes.
  for (const QPointF pointer : {QPointF(60, 10), QPointF(400, 150), QPointF(795, 299), QPointF(-20, 400)}) {
    SCOPED_TRACE(pointer.x());
    // Every pointer gets a read-out here, including those at the canvas corners and one off the
    // canvas. The scan then checks that each painted pixel falls inside paintedBounds.
    const std::optional<RpmChartReadOut> readOut = _painter.readOutAt(QSizeF(800, 300), pointer);
    ASSERT_TRUE(readOut);
    QImage image(QSize(800, 300), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      QPainter canvas(&image);
      drawRpmChartReadOut(canvas, *readOut, themeFontFamily());
    }
    // toAlignedRect rounds outward to whole pixels, so a partly covered edge pixel still counts as
    // inside.
    const QRect bounds = readOut->paintedBounds().toAlignedRect();
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (qAlpha(image.pixel(x, y)) != 0) {
          ++painted;
          ASSERT_TRUE(bounds.contains(x, y)) << x << "," << y;
        }
      }
    }
    EXPECT_GT(painted, 0);
  }
}

// Two phases over the 1 s of samples, split at 500 ms (x 424), and a fault at 700 ms (x 570).
TEST_F(RpmChartPainterTest, PhasesShadeThePlotBehindTheCurvesAndFaultsAreMarked) {
  const QPoint inFirst(200, 40);
  const QPoint inSecond(650, 40);
  EXPECT_EQ(qAlpha(paintFrame(_painter, QSize(800, 300)).pixel(inFirst)), 0) << "no phases until they are set";

  auto overlay = std::make_shared<ChartPhaseOverlay>();
  overlay->bands = {{0, 500, phaseBandColor("acceleration"), "ACELERACIÓN"},
                    {500, 1'000, phaseBandColor("governor"), "GOVERNOR"}};
  overlay->faults = {{700, "RPM INFERIORES AL 75 %"}};
  _painter.setPhaseOverlay(overlay);
  const QImage shaded = paintFrame(_painter, QSize(800, 300));
  // Above the curves' row 117 only the band covers these pixels, so their alpha is the band
  // colour's own alpha.
  EXPECT_EQ(qAlpha(shaded.pixel(inFirst)), phaseBandColor("acceleration").alpha());
  EXPECT_EQ(qAlpha(shaded.pixel(inSecond)), phaseBandColor("governor").alpha());
  EXPECT_NE(shaded.pixel(inFirst), shaded.pixel(inSecond)) << "one colour per state";
  EXPECT_TRUE(sameColor(shaded.pixel(400, 117), rpmCurveColor(RpmCurve::optical))) << "curves stay on top";
  // x 20 lies left of the plot, which starts at 58.
  EXPECT_EQ(qAlpha(shaded.pixel(20, 40)), 0) << "nothing outside the plot";
  // Counts opaque, strongly red pixels in column 570 between rows 30 and 259. A dashed line covers
  // only part of that column, so the bar is more than 50 rather than all 230.
  const auto faultPixels = [](const QImage& image) {
    int count = 0;
    for (int y = 30; y < 260; ++y) {
      const QRgb pixel = image.pixel(570, y);
      count += qAlpha(pixel) == 255 && qRed(pixel) > 200 && qGreen(pixel) < 140 ? 1 : 0;
    }
    return count;
  };
  EXPECT_GT(faultPixels(shaded), 50) << "a dashed line down the plot at the fault";

  _painter.setPhasesVisible(false);
  const QImage hidden = paintFrame(_painter, QSize(800, 300));
  EXPECT_EQ(qAlpha(hidden.pixel(inFirst)), 0);
  EXPECT_EQ(faultPixels(hidden), faultPixels(shaded)) << "the fault stays marked";
}

TEST_F(RpmChartPainterTest, EmptyListShowsTheAxesAndNoReadOut) {
  _samples.clear();
  _painter.setSamples(_samples);
  const QImage plain = paintFrame(_painter, QSize(800, 300));
  EXPECT_GT(qAlpha(plain.pixel(58, 140)), 0);  // the left axis
  // An empty list gives no read-out, so a pointer leaves the frame unchanged.
  EXPECT_EQ(paintFrame(_painter, QSize(800, 300), QPointF(400, 150)), plain);
}

TEST_F(RpmChartPainterTest, CanvasTooSmallForAPlotPaintsNothing) {
  // Each size leaves no plot, being at most 68 wide or 38 high, so even with a pointer the image
  // stays fully transparent.
  for (const QSize size : {QSize(68, 300), QSize(800, 38), QSize(1, 1)}) {
    const QImage image = paintFrame(_painter, size, QPointF(10, 10));
    QImage blank(size, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    EXPECT_EQ(image, blank) << size.width() << "x" << size.height();
  }
  // A painter with no samples, painting onto a zero-sized canvas, must simply return; nothing is
  // asserted beyond that.
  RpmChartPainter unused(themeFontFamily());
  QImage empty(QSize(10, 10), QImage::Format_ARGB32_Premultiplied);
  QPainter canvas(&empty);
  unused.paint(canvas, QSizeF(0, 0), QPointF(1, 1));
}

}  // namespace
}  // namespace vorq
