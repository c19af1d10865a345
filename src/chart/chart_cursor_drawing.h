#pragma once

#include <functional>

#include <QPainter>
#include <QRectF>
#include <QString>

#include "chart/chart_cursors.h"
#include "chart/rpm_chart_geometry.h"

namespace vorq {

// The measuring cursors over a frame: the range between A and B lightly tinted, and each
// cursor as a line through the plot tagged with its letter at the top. Nothing is drawn left of
// the fixed RPM axis of the view `visible` (the whole canvas when empty).
void drawChartCursors(QPainter& painter, const RpmChartGeometry& geometry, const ChartCursors& cursors,
                      const QString& fontFamily, QRectF visible = {});

// The same over any plot whose times (ms) run across it as `xForTime` says, in the painter's
// current font: the comparison chart draws its cursors alike.
void drawChartCursors(QPainter& painter, const QRectF& plot, const std::function<double(std::int64_t)>& xForTime,
                      const ChartCursors& cursors);

}  // namespace vorq
