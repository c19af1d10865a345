#pragma once

#include <span>

#include <QColor>
#include <QPainter>
#include <QPointF>

#include "chart/chart_phase_overlay.h"
#include "chart/chart_time_ticks.h"
#include "chart/rpm_chart_geometry.h"
#include "chart/rpm_chart_read_out.h"
#include "chart/rpm_curve_reduction.h"

namespace vorq {

// The thin painting step: it only turns computed geometry into QPainter calls.

// What the kept layer of a frame is drawn from.
struct RpmChartLayerContent {
  const RpmChartGeometry& geometry;
  std::span<const ChartTimeTick> timeTicks;
  std::span<const RpmCurvePath> curves;
  // Phase bands (while `showPhases`) behind the curves and fault lines over them; may be null.
  const ChartPhaseOverlay* overlay = nullptr;
  bool showPhases = true;
};

// Grid, axis labels (in `fontFamily`), axes, phases and the curves, each curve clipped to the
// plot rectangle. `visible` is the part of the canvas on screen (all of it when empty). The RPM
// axis stays at the left edge of that part: while a zoomed chart is scrolled, everything that
// scrolls is cut off where the axis begins, and only time labels whose tick is in view are
// drawn. Curve segments well outside `visible` are not handed to QPainter at all.
void drawRpmChartLayer(QPainter& painter, const RpmChartLayerContent& content, const QString& fontFamily,
                       QRectF visible = {});

// The cursor line, the markers and the read-out box with its lines in `fontFamily`.
void drawRpmChartReadOut(QPainter& painter, const RpmChartReadOut& readOut, const QString& fontFamily);

// Strokes a polyline with the curve pen. Long polylines go to QPainter in short overlapping
// pieces: its stroker slows down badly as one path grows (a few thousand points already take
// tenths of a second), while short pieces cost only their pixels. Each piece repeats the last
// segment of the one before, so every join is still drawn whole.
void strokeRpmCurve(QPainter& painter, std::span<const QPointF> points, const QColor& color);

// The pen every curve is stroked with.
QPen rpmCurvePen(const QColor& color);

}  // namespace vorq
