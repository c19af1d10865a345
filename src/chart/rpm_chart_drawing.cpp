#include "chart/rpm_chart_drawing.h"

#include <algorithm>

#include <QFontMetricsF>

#include "chart/chart_text_metrics.h"
#include "chart/chart_white.h"

namespace vorq {

namespace {

constexpr double kCurveWidth = 2.5;
// Sharp turns fall back to a bevel beyond this miter length (in stroke widths), as in most
// 2-D canvases; Qt's plain miter join would cut the miter off and leave a spike on every
// turn of a noisy curve instead.
constexpr double kCurveMiterLimit = 4.0;
constexpr double kReadOutCornerRadius = 6.0;
constexpr std::size_t kPiecePoints = 8;
// Consecutive pieces share one segment.
constexpr std::size_t kPieceStep = kPiecePoints - 2;
// How far a stroke can reach sideways beyond its points: half the width times the miter limit,
// rounded up.
constexpr double kStrokeReach = 8.0;

QPen linePen(double opacity) {
  return QPen(white(opacity), 1.0);
}

// Draws `text` with the top-left corner of its line box at `topLeft`, the line box being
// `lineHeight` high with the glyphs centred in it.
void drawTextLine(QPainter& painter, const QString& text, QPointF topLeft, double lineHeight) {
  const QFontMetricsF metrics(painter.font());
  const double baseline = topLeft.y() + (lineHeight - metrics.height()) / 2.0 + metrics.ascent();
  painter.drawText(QPointF(topLeft.x(), baseline), text);
}

// The part of a curve that can paint inside [left, right]. Needs points ordered by x. It starts
// where one of the whole curve's pieces starts, so a part is stroked exactly as in the whole.
std::span<const QPointF> pointsReaching(std::span<const QPointF> points, double left, double right) {
  const auto byX = [](const QPointF& point, double x) { return point.x() < x; };
  const auto first = std::lower_bound(points.begin(), points.end(), left - kStrokeReach, byX);
  const auto afterLast = std::upper_bound(points.begin(), points.end(), right + kStrokeReach,
                                          [](double x, const QPointF& point) { return x < point.x(); });
  // One more point on either side: the segments that cross into the range.
  std::size_t begin = static_cast<std::size_t>(std::max<std::ptrdiff_t>(first - points.begin() - 1, 0));
  begin -= begin % kPieceStep;
  const std::size_t end = std::min(static_cast<std::size_t>(afterLast - points.begin()) + 1, points.size());
  if (begin >= end) {
    return {};
  }
  return points.subspan(begin, end - begin);
}

}  // namespace

QPen rpmCurvePen(const QColor& color) {
  QPen pen(color, kCurveWidth, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
  pen.setMiterLimit(kCurveMiterLimit);
  return pen;
}

void strokeRpmCurve(QPainter& painter, std::span<const QPointF> points, const QColor& color) {
  if (points.size() < 2) {
    return;
  }
  painter.setPen(rpmCurvePen(color));
  painter.setBrush(Qt::NoBrush);
  for (std::size_t begin = 0;; begin += kPieceStep) {
    const std::size_t end = std::min(points.size(), begin + kPiecePoints);
    painter.drawPolyline(points.data() + begin, static_cast<int>(end - begin));
    if (end == points.size()) {
      break;
    }
  }
}

void drawRpmChartLayer(QPainter& painter, const RpmChartLayerContent& content, const QString& fontFamily,
                       QRectF visible) {
  const RpmChartGeometry& geometry = content.geometry;
  if (!geometry.hasPlotArea) {
    return;
  }
  const double axisOffset = visible.isEmpty() ? 0.0 : visible.left();
  const double axisX = kPlotLeft + axisOffset;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(chartAxisLabelFont(fontFamily));
  painter.setBrush(Qt::NoBrush);
  const QPen gridPen = linePen(0.08);
  const QPen labelPen(white(0.68));
  const double labelHeight = QFontMetricsF(painter.font()).height();

  // What scrolls: phases, grid, bottom axis, curves and fault marks, right of the RPM axis.
  painter.save();
  painter.setClipRect(QRectF(QPointF(axisX, 0.0), QPointF(geometry.canvasSize.width(), geometry.canvasSize.height())),
                      Qt::IntersectClip);
  if (content.overlay != nullptr && content.showPhases) {
    drawPhaseBands(painter, geometry, *content.overlay);
  }
  painter.setPen(gridPen);
  for (const QLineF& line : geometry.horizontalGridLines) {
    painter.drawLine(line);
  }
  for (const ChartTimeTick& tick : content.timeTicks) {
    painter.drawLine(tick.gridLine);
  }
  painter.setPen(linePen(0.28));
  painter.drawLine(geometry.axisLines[0]);
  for (const RpmCurvePath& curve : content.curves) {
    painter.save();
    painter.setClipRect(geometry.plot, Qt::IntersectClip);
    std::span<const QPointF> points = curve.points;
    if (curve.orderedByX && !visible.isEmpty()) {
      points = pointsReaching(points, visible.left(), visible.right());
    }
    strokeRpmCurve(painter, points, rpmCurveColor(curve.curve));
    painter.restore();
  }
  if (content.overlay != nullptr) {
    drawFaultMarks(painter, geometry, *content.overlay);
  }
  painter.restore();

  painter.setPen(labelPen);
  // A label whose tick is in view is drawn whole: at the right edge of the view it moves left.
  const QFontMetricsF labelMetrics(painter.font());
  const double viewRight = visible.isEmpty() ? geometry.canvasSize.width() : visible.right();
  for (const ChartTimeTick& tick : content.timeTicks) {
    const double x = tick.gridLine.x1();
    if (x >= axisX - 0.5 && x <= viewRight + 0.5) {
      const double width = labelMetrics.horizontalAdvance(tick.label.text);
      const QPointF topLeft(std::min(tick.label.topLeft.x(), viewRight - width), tick.label.topLeft.y());
      drawTextLine(painter, tick.label.text, topLeft, labelHeight);
    }
  }
  // What stays: the RPM labels and the left axis.
  for (const ChartAxisLabel& label : geometry.rpmLabels) {
    drawTextLine(painter, label.text, label.topLeft + QPointF(axisOffset, 0.0), labelHeight);
  }
  painter.setPen(linePen(0.28));
  painter.drawLine(geometry.axisLines[1].translated(axisOffset, 0.0));
  painter.restore();
}

void drawRpmChartReadOut(QPainter& painter, const RpmChartReadOut& readOut, const QString& fontFamily) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(linePen(0.55));
  painter.drawLine(readOut.cursorLine);

  painter.setPen(Qt::NoPen);
  for (const ReadOutMarker& marker : readOut.markers) {
    painter.setBrush(marker.color);
    painter.drawEllipse(marker.center, kMarkerRadius, kMarkerRadius);
  }

  painter.setBrush(QColor::fromRgba(0xEE17141F));
  painter.drawRoundedRect(readOut.box, kReadOutCornerRadius, kReadOutCornerRadius);
  QPen border(white(0.28));
  border.setWidthF(0.0);  // cosmetic: one device pixel at any scale
  painter.setPen(border);
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(readOut.box, kReadOutCornerRadius, kReadOutCornerRadius);

  painter.setFont(chartReadOutFont(fontFamily));
  for (const ReadOutLine& line : readOut.lines) {
    painter.setPen(line.color);
    drawTextLine(painter, line.text, line.topLeft, kReadOutLineHeight);
  }
  painter.restore();
}

}  // namespace vorq
