#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <QColor>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>

#include "chart/chart_sample_window.h"
#include "chart/chart_text_metrics.h"
#include "chart/rpm_chart_geometry.h"
#include "chart/rpm_curve.h"

namespace vorq {

inline constexpr double kMarkerRadius = 4.0;

struct ReadOutLine {
  QColor color;
  QString text;
  QPointF topLeft;
};

struct ReadOutMarker {
  QColor color;
  QPointF center;
};

// What the pointer adds to a frame: the sample nearest to it in time, the cursor line through
// that sample, one marker per shown curve and the box listing the values.
struct RpmChartReadOut {
  // Position of the chosen sample in the whole sample list.
  std::size_t sampleIndex = 0;
  std::int64_t timeMs = 0;
  double cursorX = 0.0;
  QLineF cursorLine;
  std::vector<ReadOutMarker> markers;
  std::vector<ReadOutLine> lines;
  QRectF box;

  // Everything this read-out paints, so a pointer move can repaint just the old and new areas.
  [[nodiscard]] QRectF paintedBounds() const;
};

// The visible sample closest in time to `timeMs` (its position among the visible samples);
// on a tie the earlier sample wins. Binary search when the times are ordered, a scan otherwise.
// The window must hold at least one visible sample.
std::size_t nearestVisibleSample(const ChartSampleWindow& window, std::int64_t timeMs);

// None when the frame draws no curves (fewer than two visible samples or no plot area).
std::optional<RpmChartReadOut> computeRpmChartReadOut(const RpmChartGeometry& geometry, const ChartSampleWindow& window,
                                                      RpmCurveVisibility curves, QPointF pointer,
                                                      const ChartTextMetrics& metrics);

}  // namespace vorq
