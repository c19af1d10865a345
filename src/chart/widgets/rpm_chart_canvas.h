#pragma once

#include <memory>
#include <optional>
#include <span>

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include "chart/rpm_chart_painter.h"
#include "chart/rpm_curve.h"

namespace vorq {

// The drawing area of the scrollable chart: it paints the chart over its whole (possibly zoomed)
// width and follows the pointer with the read-out. Its coordinates are the canvas coordinates,
// so a pointer position already includes the scroll offset.
//
// It also holds the two measuring cursors: a click sets A, a second click or a shift-click sets
// B, Esc clears both; pressing on a cursor line drags it, and dragging along the time axis
// (under the plot) selects a range from where the press began.
class RpmChartCanvas final : public QWidget {
  Q_OBJECT

 public:
  explicit RpmChartCanvas(QWidget* parent = nullptr);

  // The list must stay alive and unchanged until the next call.
  void setSamples(std::span<const RpmChartPoint> samples);
  void setCurveVisibility(RpmCurveVisibility curves);
  void setPhaseOverlay(std::shared_ptr<const ChartPhaseOverlay> overlay);
  void setPhasesVisible(bool visible);
  // The width of the scroll area's view, which the time ticks are chosen for.
  void setViewWidth(int viewWidth);
  [[nodiscard]] std::optional<QPointF> hoverPosition() const { return _hoverPosition; }
  void setCursors(ChartCursors cursors);
  [[nodiscard]] const ChartCursors& cursors() const { return _painter.cursors(); }
  [[nodiscard]] const ChartSampleWindow& sampleWindow() { return _painter.sampleWindow(); }
  // What a click at canvas x does (sets cursor A, then B; with shift, B), for the panels
  // under the chart, which share its time axis.
  void clickAt(double x, bool shift);
  // Canvas x of a chart time.
  [[nodiscard]] double xForTime(std::int64_t timeMs) { return geometry().xForTime(timeMs); }

 signals:
  void cursorsChanged();

 public:
  // The geometry of the frame at the current size.
  [[nodiscard]] const RpmChartGeometry& geometry() { return _painter.geometryFor(size()); }
  [[nodiscard]] const std::vector<ChartTimeTick>& timeTicks() { return _painter.timeTicksFor(size()); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void _setHoverPosition(std::optional<QPointF> position);
  [[nodiscard]] QRectF _readOutBounds();
  // Moves what `_drag` holds to the chart time under canvas x.
  void _dragTo(double x);

  RpmChartPainter _painter;
  std::optional<QPointF> _hoverPosition;
  // What the held mouse button is doing.
  CursorDrag _drag = CursorDrag::none;
  QPointF _pressPosition;
};

}  // namespace vorq
