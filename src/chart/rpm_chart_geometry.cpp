/*
 * Works out the layout of one frame of the RPM chart from the sample window, the canvas size and
 * the shown curves: the plot rectangle, the time span, the RPM ceiling, the horizontal grid lines
 * with their RPM labels, and the two axes. xForTime and yForValue then map times and RPM values
 * into that rectangle using the stored start, span and ceiling. Without a plot area,
 * computeRpmChartGeometry returns early with only the size, the window times and the ceiling
 * filled in.
 */
#include "chart/rpm_chart_geometry.h"

#include <algorithm>
#include <cmath>

#include "chart/chart_tick_format.h"

namespace vorq {

// A linear map: startMs lands on plot.left() and startMs + spanMs on plot.right().
double RpmChartGeometry::xForTime(std::int64_t timeMs) const {
  return plot.left() + static_cast<double>(timeMs - startMs) * plot.width() / static_cast<double>(spanMs);
}

// Qt's y grows downward, so 0 rpm lands on plot.bottom() and the ceiling on plot.top(). With a
// ceiling of 12000, 6000 rpm lands halfway up.
double RpmChartGeometry::yForValue(std::int64_t rpm) const {
  return plot.bottom() - plot.height() * static_cast<double>(rpm) / ceiling;
}

double rpmValueCeiling(std::optional<std::int64_t> largestShownValue) {
  // A missing value, or one below 12000, is raised to 12000, so `largest` is never negative when
  // it is divided below.
  const std::int64_t largest = std::max(largestShownValue.value_or(kMinimumRpmCeiling), kMinimumRpmCeiling);
  // Integer ceiling division: no rounding surprises for values just above a step.
  const std::int64_t steps = largest / kRpmCeilingStep + (largest % kRpmCeilingStep != 0 ? 1 : 0);
  // For example, 12000 gives 3 steps and 12000, while 12001 gives 3 steps plus 1 for the
  // remainder, so 16000.
  return static_cast<double>(steps) * static_cast<double>(kRpmCeilingStep);
}

RpmChartGeometry computeRpmChartGeometry(const ChartSampleWindow& window, QSizeF canvasSize, RpmCurveVisibility curves,
                                         const ChartTextMetrics& metrics) {
  RpmChartGeometry geometry;
  geometry.canvasSize = canvasSize;
  geometry.plot = QRectF(QPointF(kPlotLeft, kPlotTop),
                         QPointF(canvasSize.width() - kPlotRightMargin, canvasSize.height() - kPlotBottomMargin));
  // The margins take 68 px across and 38 px down, so a smaller canvas leaves no plot area.
  geometry.hasPlotArea = geometry.plot.width() > 0.0 && geometry.plot.height() > 0.0;
  geometry.startMs = window.startMs();
  geometry.endMs = window.endMs();
  geometry.spanMs = window.spanMs();
  geometry.ceiling = rpmValueCeiling(window.largestShownValue(curves));
  // geometryFor and computeRpmChartReadOut both check this before any sample is mapped.
  geometry.drawsCurves = geometry.hasPlotArea && window.visibleCount() >= 2;
  if (!geometry.hasPlotArea) {
    return geometry;
  }

  const QRectF& plot = geometry.plot;
  for (std::size_t i = 0; i < kGridLineCount; ++i) {
    const double t = static_cast<double>(i) / kGridDivisions;

    // t runs 0, 0.25, … 1 from top to bottom. The label reads (1 - t) × ceiling, so with a ceiling
    // of 16000 the top line reads 16000 and the bottom line reads 0.
    const double y = kPlotTop + t * (plot.bottom() - kPlotTop);
    geometry.horizontalGridLines[i] = QLineF(kPlotLeft, y, plot.right(), y);
    const QString rpmText = formatRpmTick(std::llround((1.0 - t) * geometry.ceiling));
    const QSizeF rpmSize = metrics.axisLabelSize(rpmText);
    // The label is right-aligned to kRpmLabelX and centred vertically on its grid line.
    geometry.rpmLabels[i] = {rpmText, QPointF(kRpmLabelX, y),
                             QPointF(kRpmLabelX - rpmSize.width(), y - rpmSize.height() / 2.0)};
  }
  // This order matters to drawRpmChartLayer, which strokes index 0 with the scrolling content and
  // index 1 shifted by the view offset.
  geometry.axisLines = {QLineF(kPlotLeft, plot.bottom(), plot.right(), plot.bottom()),
                        QLineF(kPlotLeft, kPlotTop, kPlotLeft, plot.bottom())};
  return geometry;
}

}  // namespace vorq
