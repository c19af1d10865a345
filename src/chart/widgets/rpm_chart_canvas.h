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
class RpmChartCanvas final : public QWidget {
  Q_OBJECT

 public:
  explicit RpmChartCanvas(QWidget* parent = nullptr);

  // The list must stay alive and unchanged until the next call.
  void setSamples(std::span<const RpmChartPoint> samples);
  void setCurveVisibility(RpmCurveVisibility curves);
  void setPhaseOverlay(std::shared_ptr<const ChartPhaseOverlay> overlay);
  void setPhasesVisible(bool visible);
  [[nodiscard]] std::optional<QPointF> hoverPosition() const { return _hoverPosition; }
  // The geometry of the frame at the current size.
  [[nodiscard]] const RpmChartGeometry& geometry() { return _painter.geometryFor(size()); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void _setHoverPosition(std::optional<QPointF> position);
  [[nodiscard]] QRectF _readOutBounds();

  RpmChartPainter _painter;
  std::optional<QPointF> _hoverPosition;
};

}  // namespace vorq
