#pragma once

#include <span>

#include <QColor>
#include <QPainter>
#include <QPointF>

#include "chart/rpm_chart_geometry.h"
#include "chart/rpm_chart_read_out.h"
#include "chart/rpm_curve_reduction.h"

namespace vorq {

// The thin painting step: it only turns computed geometry into QPainter calls.

// Grid, axis labels (in `fontFamily`), axes and the curves, each curve clipped to the plot
// rectangle. When `visible` is given, curve segments well outside it are not handed to QPainter
// at all.
void drawRpmChartLayer(QPainter& painter, const RpmChartGeometry& geometry, std::span<const RpmCurvePath> curves,
                       const QString& fontFamily, QRectF visible = {});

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
