#include "chart/widgets/rpm_chart_canvas.h"

#include "look/embedded_font.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace vorq {

// The window's chart speaks in the theme's typeface, like the rest of the window.
RpmChartCanvas::RpmChartCanvas(QWidget* parent) : QWidget(parent), _painter(themeFontFamily()) {
  setObjectName(QStringLiteral("rpm-chart-hover-region"));
  setMouseTracking(true);
  setCursor(Qt::CrossCursor);
}

void RpmChartCanvas::setSamples(std::span<const RpmChartPoint> samples) {
  _painter.setSamples(samples);
  update();
}

void RpmChartCanvas::setCurveVisibility(RpmCurveVisibility curves) {
  if (curves == _painter.curveVisibility()) {
    return;
  }
  _painter.setCurveVisibility(curves);
  update();
}

void RpmChartCanvas::setPhaseOverlay(std::shared_ptr<const ChartPhaseOverlay> overlay) {
  _painter.setPhaseOverlay(std::move(overlay));
  update();
}

void RpmChartCanvas::setPhasesVisible(bool visible) {
  _painter.setPhasesVisible(visible);
  update();
}

QRectF RpmChartCanvas::_readOutBounds() {
  if (!_hoverPosition) {
    return {};
  }
  const std::optional<RpmChartReadOut> readOut = _painter.readOutAt(size(), *_hoverPosition);
  return readOut ? readOut->paintedBounds() : QRectF();
}

void RpmChartCanvas::_setHoverPosition(std::optional<QPointF> position) {
  if (position == _hoverPosition) {
    return;
  }
  // Only the read-out moves: repaint where it was and where it goes, over the kept layer.
  const QRectF before = _readOutBounds();
  _hoverPosition = position;
  const QRectF changed = before | _readOutBounds();
  if (!changed.isEmpty()) {
    update(changed.toAlignedRect());
  }
}

void RpmChartCanvas::mouseMoveEvent(QMouseEvent* event) {
  _setHoverPosition(event->position());
  QWidget::mouseMoveEvent(event);
}

void RpmChartCanvas::leaveEvent(QEvent* event) {
  _setHoverPosition(std::nullopt);
  QWidget::leaveEvent(event);
}

void RpmChartCanvas::paintEvent(QPaintEvent* event) {
  // The kept layer covers the columns on screen at full height: scrolling sideways through a
  // zoomed chart redraws it, scrolling a page that holds the chart does not.
  const QRect onScreen = visibleRegion().boundingRect();
  const QRectF visible = onScreen.isEmpty() ? QRectF(rect()) : QRectF(onScreen.left(), 0, onScreen.width(), height());
  QPainter painter(this);
  _painter.paint(painter, size(), _hoverPosition, visible, event->rect());
}

}  // namespace vorq
