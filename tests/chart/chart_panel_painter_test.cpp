// What a panel under the RPM chart paints: a kept painter must give, after any change, the frame
// a fresh painter gives; the title leads the top row; the link rates are steps.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "chart/chart_panel_content.h"
#include "chart/chart_panel_painter.h"
#include "chart/chart_text_metrics.h"
#include "chart/chart_time_ticks.h"
#include "chart_test_support.h"
#include "look/embedded_font.h"

namespace vorq {
namespace {

using testing::FixedTextMetrics;

constexpr int kPanelHeight = 112;

// Everything one panel frame is drawn from. The chart above runs from 0 to `endMs`; the view
// shows the first 800 px of a canvas zoomed to twice that.
struct PanelFrame {
  std::shared_ptr<const ChartPanelContent> content;
  QSize size{1'600, kPanelHeight};
  std::int64_t endMs = 10'000;
  ChartCursors cursors;
  QRectF visible{0, 0, 800, kPanelHeight};
};

RpmChartGeometry timeAxis(const PanelFrame& frame) {
  const RpmChartSeries samples = testing::flatSamples(2, 0, frame.endMs, 5'000);
  return computeRpmChartGeometry(ChartSampleWindow::of(samples), QSizeF(frame.size.width(), 300), {},
                                 FixedTextMetrics());
}

QImage paintPanel(ChartPanelPainter& painter, const PanelFrame& frame) {
  const RpmChartGeometry axis = timeAxis(frame);
  const std::vector<ChartTimeTick> ticks = chartTimeTicks(axis, frame.visible.width(), FixedTextMetrics());
  QImage image(frame.size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter canvas(&image);
  painter.setContent(frame.content);
  painter.paint(canvas, QSizeF(frame.size), axis, ticks, frame.cursors, frame.visible);
  return image;
}

// One curve sawing between 0 and 900 DShot every second, offset by `shiftMs`.
std::shared_ptr<const ChartPanelContent> sawContent(std::int64_t shiftMs, ChartPanel panel = ChartPanel::command) {
  std::vector<ChartPanelPoint> points;
  for (std::int64_t t = 0; t <= 10'000; t += 50) {
    points.push_back({t, static_cast<double>((t + shiftMs) % 1'000) * 0.9});
  }
  auto content = std::make_shared<ChartPanelContent>();
  content->panel = panel;
  content->curves.push_back({QStringLiteral("Mando"), QColor(0xFF40C4FF), pointSeries(std::move(points)), {}});
  return content;
}

// A frame painted straight onto the screen and one copied from the kept image are the same
// picture, but where the view's edge cuts a line its antialiasing may differ by a few levels.
// Anything left over from another frame differs by far more.
constexpr int kEdgeAntialiasing = 4;

::testing::AssertionResult samePicture(const QImage& actual, const QImage& expected) {
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure() << "sizes differ";
  }
  for (int y = 0; y < actual.height(); ++y) {
    for (int x = 0; x < actual.width(); ++x) {
      const QRgb a = actual.pixel(x, y);
      const QRgb e = expected.pixel(x, y);
      const int difference = std::max({std::abs(qRed(a) - qRed(e)), std::abs(qGreen(a) - qGreen(e)),
                                       std::abs(qBlue(a) - qBlue(e)), std::abs(qAlpha(a) - qAlpha(e))});
      if (difference > kEdgeAntialiasing) {
        return ::testing::AssertionFailure()
               << "pixel " << x << "," << y << " is " << std::hex << a << ", expected " << e;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

struct FrameChange {
  const char* name;
  std::function<void(PanelFrame&)> change;
};

TEST(ChartPanelPainterTest, AfterEveryChangeAKeptPainterDrawsWhatAFreshOneDraws) {
  const std::vector<FrameChange> changes{
      {"new content, as each live sample brings", [](PanelFrame& f) { f.content = sawContent(300); }},
      {"cursor A set",
       [](PanelFrame& f) {
         f.cursors = {3'000, std::nullopt};
       }},
      {"a range between the cursors",
       [](PanelFrame& f) {
         f.cursors = {2'000, 6'000};
       }},
      {"the chart's time axis grows", [](PanelFrame& f) { f.endMs = 12'000; }},
      {"the canvas widens", [](PanelFrame& f) { f.size.setWidth(1'800); }},
      {"scrolled to another part of the canvas", [](PanelFrame& f) { f.visible.moveLeft(500); }},
      {"the view narrows, so the time ticks change", [](PanelFrame& f) { f.visible.setWidth(400); }},
  };
  for (const FrameChange& test : changes) {
    SCOPED_TRACE(test.name);
    PanelFrame frame;
    frame.content = sawContent(0);
    ChartPanelPainter kept(themeFontFamily());
    const QImage before = paintPanel(kept, frame);
    PanelFrame changed = frame;
    test.change(changed);
    const QImage after = paintPanel(kept, changed);
    EXPECT_NE(after, before);
    ChartPanelPainter fresh(themeFontFamily());
    EXPECT_TRUE(samePicture(after, paintPanel(fresh, changed)));
    // And back: nothing of the changed frame is left over.
    EXPECT_TRUE(samePicture(paintPanel(kept, frame), before));
  }
}

bool painted(QRgb pixel) {
  return qAlpha(pixel) != 0;
}

TEST(ChartPanelPainterTest, EachPanelsTitleLeadsTheTopRowAndTheLegendFollowsIt) {
  PanelFrame frame;
  const QFont labelFont = chartAxisLabelFont(themeFontFamily());
  QFont titleFont = labelFont;
  titleFont.setWeight(QFont::DemiBold);
  const double titleLeft = kPlotLeft + 6.0;
  const int legendRow = static_cast<int>(2.0 + QFontMetricsF(labelFont).height() / 2.0);
  for (const ChartPanel panel : kChartPanels) {
    SCOPED_TRACE(chartPanelTitle(panel).toStdString());
    // The same curve under every title, so only the title (and the unit) can tell them apart.
    frame.content = sawContent(0, panel);
    ChartPanelPainter painter(themeFontFamily());
    const QImage image = paintPanel(painter, frame);
    const double titleRight = titleLeft + QFontMetricsF(titleFont).horizontalAdvance(chartPanelTitle(panel));
    int titlePixels = 0;
    for (int y = 0; y < static_cast<int>(kPanelPlotTop); ++y) {
      for (int x = static_cast<int>(titleLeft); x < static_cast<int>(titleRight); ++x) {
        titlePixels += painted(image.pixel(x, y)) ? 1 : 0;
      }
    }
    EXPECT_GT(titlePixels, 20) << "the title is written above the plot";
    // The legend's swatch starts right of the title, never under it.
    int swatch = -1;
    for (int x = static_cast<int>(kPlotLeft) + 1; x < image.width() && swatch < 0; ++x) {
      const QRgb pixel = image.pixel(x, legendRow);
      if (qAlpha(pixel) == 255 && qBlue(pixel) == 0xFF && qRed(pixel) < 0x80) {
        swatch = x;
      }
    }
    EXPECT_GE(swatch, static_cast<int>(titleRight)) << "swatch at " << swatch;
  }

  // Two titles over the same curve differ only in the row above the plot: the title covers no
  // curve.
  frame.content = sawContent(0, ChartPanel::command);
  ChartPanelPainter first(themeFontFamily());
  const QImage command = paintPanel(first, frame);
  frame.content = sawContent(0, ChartPanel::piTerms);
  ChartPanelPainter second(themeFontFamily());
  const QImage piTerms = paintPanel(second, frame);
  int differing = 0;
  for (int y = 0; y < command.height(); ++y) {
    for (int x = 0; x < command.width(); ++x) {
      if (command.pixel(x, y) != piTerms.pixel(x, y)) {
        ++differing;
        ASSERT_LT(y, static_cast<int>(kPanelPlotTop)) << "at x " << x;
      }
    }
  }
  EXPECT_GT(differing, 0);
}

TEST(ChartPanelPainterTest, ALinkRateHoldsThroughItsSecond) {
  // One CRC error at 5.2 s in 10 s of samples: the rate is 1 all through second 5 and 0 elsewhere.
  std::vector<TelemetrySample> samples(101);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i].elapsed = std::chrono::milliseconds(static_cast<std::int64_t>(i) * 100);
    samples[i].telemetryCrcErrors = i >= 52 ? 1 : 0;
  }
  PanelFrame frame;
  frame.size.setWidth(800);
  // The CRC errors are drawn first; the other counter stays at zero.
  frame.content = std::make_shared<const ChartPanelContent>(chartPanelContent(ChartPanel::link, samples, std::nullopt));
  ChartPanelPainter painter(themeFontFamily());
  const QImage image = paintPanel(painter, frame);
  const RpmChartGeometry geometry = ChartPanelPainter::panelGeometry(QSizeF(frame.size), timeAxis(frame));
  const ChartPanelScale& scale = painter.scale();
  ASSERT_DOUBLE_EQ(scale.high, 1.0);
  const auto yFor = [&](double value) {
    return static_cast<int>(geometry.plot.bottom() -
                            geometry.plot.height() * (value - scale.low) / (scale.high - scale.low));
  };
  // The CRC errors' red, possibly cut by the top of the plot: strong red, little green.
  const auto curveNear = [&](std::int64_t timeMs, double value) {
    const int x = static_cast<int>(geometry.xForTime(timeMs));
    for (int y = yFor(value) - 1; y <= yFor(value) + 1; ++y) {
      const QRgb pixel = image.pixel(x, y);
      if (qAlpha(pixel) > 100 && qRed(pixel) > 2 * qGreen(pixel)) {
        return true;
      }
    }
    return false;
  };
  for (const std::int64_t timeMs : {5'100, 5'500, 5'900}) {
    EXPECT_TRUE(curveNear(timeMs, 1.0)) << timeMs;
    EXPECT_FALSE(curveNear(timeMs, 0.5)) << timeMs;
  }
  EXPECT_FALSE(curveNear(3'500, 1.0));
  EXPECT_FALSE(curveNear(7'500, 1.0));
}

}  // namespace
}  // namespace vorq
