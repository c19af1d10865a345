#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "chart/chart_sample_window.h"
#include "chart/chart_text_metrics.h"
#include "chart/rpm_curve.h"

namespace vorq {

// Fixed layout of the chart, in logical pixels from the canvas edges.
inline constexpr double kPlotLeft = 58.0;
inline constexpr double kPlotTop = 8.0;
inline constexpr double kPlotRightMargin = 10.0;
inline constexpr double kPlotBottomMargin = 30.0;
inline constexpr double kRpmLabelX = 50.0;
inline constexpr double kTimeLabelOffset = 17.0;
inline constexpr int kGridDivisions = 4;
inline constexpr std::size_t kGridLineCount = kGridDivisions + 1;

// The RPM axis always reaches at least this far and always ends on a multiple of the step.
inline constexpr std::int64_t kMinimumRpmCeiling = 12'000;
inline constexpr std::int64_t kRpmCeilingStep = 4'000;

// One axis label: its text, the point it is anchored to and where its top-left corner lands.
struct ChartAxisLabel {
  QString text;
  QPointF anchor;
  QPointF topLeft;
};

// Everything of a frame that does not depend on the pointer or the scroll position: the plot
// rectangle, the time window, the RPM ceiling, the horizontal grid and the RPM labels (the time
// axis has its own ticks, see chart_time_ticks.h). Pure numbers, so tests can check them
// without a window.
struct RpmChartGeometry {
  QSizeF canvasSize;
  QRectF plot;
  // False when the canvas is too small to hold a plot rectangle; nothing is drawn then.
  bool hasPlotArea = false;
  std::int64_t startMs = 0;
  std::int64_t endMs = 0;
  std::int64_t spanMs = 1;
  double ceiling = static_cast<double>(kMinimumRpmCeiling);
  std::array<QLineF, kGridLineCount> horizontalGridLines;
  std::array<ChartAxisLabel, kGridLineCount> rpmLabels;
  // The bottom axis, then the left one.
  std::array<QLineF, 2> axisLines;
  // Curves and the read-out need at least two visible samples.
  bool drawsCurves = false;

  [[nodiscard]] double xForTime(std::int64_t timeMs) const;
  [[nodiscard]] double yForValue(std::int64_t rpm) const;
};

// The top of the RPM axis for the largest shown value: a multiple of 4 000, at least 12 000.
double rpmValueCeiling(std::optional<std::int64_t> largestShownValue);

RpmChartGeometry computeRpmChartGeometry(const ChartSampleWindow& window, QSizeF canvasSize, RpmCurveVisibility curves,
                                         const ChartTextMetrics& metrics);

}  // namespace vorq
