/*
 * Draws the A and B time cursors over a chart: a faint tint over the cursors' range when there is
 * one, then a dashed vertical line with a lettered tag for each cursor. The geometry overload
 * clips to the area right of the axis and maps times through the geometry; the other overload
 * takes any time-to-x mapping.
 */
#include "chart/chart_cursor_drawing.h"

#include <QFontMetricsF>

#include "chart/chart_text_metrics.h"

namespace vorq {

namespace {

const QColor kCursorColor(0xFF, 0xF1, 0x76);
constexpr double kTagPadding = 3.0;

void drawCursor(QPainter& painter, const QRectF& plot, double x, const QString& tag) {
  QPen pen(kCursorColor, 1.0, Qt::DashLine);
  painter.setPen(pen);
  painter.drawLine(QLineF(x, plot.top(), x, plot.bottom()));
  const QFontMetricsF metrics(painter.font());
  // The tag sits just right of the line at the plot's top, as wide as the text plus padding on
  // each side.
  const QRectF tagBox(x + 2.0, plot.top(), metrics.horizontalAdvance(tag) + 2.0 * kTagPadding, metrics.height());
  painter.setPen(Qt::NoPen);
  painter.setBrush(kCursorColor);
  painter.drawRect(tagBox);
  painter.setPen(Qt::black);
  painter.drawText(tagBox, Qt::AlignCenter, tag);
}

}  // namespace

void drawChartCursors(QPainter& painter, const RpmChartGeometry& geometry, const ChartCursors& cursors,
                      const QString& fontFamily, QRectF visible) {
  if (!geometry.drawsCurves || cursors.empty()) {
    return;
  }
  painter.save();
  // An empty visible rect leaves the clip at kPlotLeft; otherwise the clip moves by the visible
  // left edge.
  const double axisX = kPlotLeft + (visible.isEmpty() ? 0.0 : visible.left());
  painter.setClipRect(QRectF(QPointF(axisX, 0.0), QPointF(geometry.canvasSize.width(), geometry.canvasSize.height())),
                      Qt::IntersectClip);
  painter.setFont(chartAxisLabelFont(fontFamily));
  drawChartCursors(
      painter, geometry.plot, [&geometry](std::int64_t timeMs) { return geometry.xForTime(timeMs); }, cursors);
  painter.restore();
}

void drawChartCursors(QPainter& painter, const QRectF& plot, const std::function<double(std::int64_t)>& xForTime,
                      const ChartCursors& cursors) {
  // save and restore keep the pen and brush set by drawCursor from reaching the caller.
  painter.save();
  if (const auto range = cursors.range()) {
    QColor tint(kCursorColor);
    tint.setAlphaF(0.08F);
    painter.fillRect(
        QRectF(QPointF(xForTime(range->first), plot.top()), QPointF(xForTime(range->second), plot.bottom())), tint);
  }
  if (cursors.a) {
    drawCursor(painter, plot, xForTime(*cursors.a), QStringLiteral("A"));
  }
  if (cursors.b) {
    drawCursor(painter, plot, xForTime(*cursors.b), QStringLiteral("B"));
  }
  painter.restore();
}

}  // namespace vorq
