/*
 * Wraps an RpmChartPainter, which holds the samples, curve visibility, phases, cursors and
 * geometry, in a widget that forwards each setter and repaints. It also tracks the hovered point
 * for the read-out and turns pointer and key gestures into cursor changes. Every cursor change
 * passes through setCursors, which emits cursorsChanged only when the value differs. A hover move
 * repaints only the union of the old and new read-out areas, and paintEvent hands the painter the
 * visible columns and the dirty rectangle.
 */
#include "chart/widgets/rpm_chart_canvas.h"

#include <cmath>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "chart/widgets/chart_pointer_rules.h"
#include "look/embedded_font.h"

namespace vorq {

// The window's chart speaks in the theme's typeface, like the rest of the window.
RpmChartCanvas::RpmChartCanvas(QWidget* parent) : QWidget(parent), _painter(themeFontFamily()) {
  setObjectName(QStringLiteral("rpm-chart-hover-region"));
  // Delivers moves without a held button, which feed the hover read-out.
  setMouseTracking(true);
  setCursor(Qt::CrossCursor);
  // Takes focus on a click, so Esc can clear the cursors.
  setFocusPolicy(Qt::ClickFocus);
}

void RpmChartCanvas::setCursors(ChartCursors cursors) {
  if (cursors == _painter.cursors()) {
    return;
  }
  _painter.setCursors(cursors);
  update();
  emit cursorsChanged();
}

void RpmChartCanvas::mousePressEvent(QMouseEvent* event) {
  // No cursor gestures while the geometry draws no curves.
  if (event->button() != Qt::LeftButton || !geometry().drawsCurves) {
    QWidget::mousePressEvent(event);
    return;
  }
  const QPointF position = event->position();
  _pressPosition = position;
  const ChartCursors& cursors = _painter.cursors();
  const auto near = [&](const std::optional<std::int64_t>& cursor) {
    return cursor && std::abs(xForTime(*cursor) - position.x()) <= kCursorGrabDistance;
  };
  // B wins over A when both are within grab distance.
  if (near(cursors.b)) {
    _drag = CursorDrag::cursorB;
  } else if (near(cursors.a)) {
    _drag = CursorDrag::cursorA;
  } else if (position.y() > geometry().plot.bottom()) {
    _drag = CursorDrag::range;
    // The time here is optional: where sampleTimeAt finds none, both cursors are set to that empty
    // value.
    const std::optional<std::int64_t> time = _painter.sampleTimeAt(size(), position.x());
    setCursors({time, time});
  } else {
    _drag = CursorDrag::click;
  }
}

void RpmChartCanvas::_dragTo(double x) {
  setCursors(_painter.cursors().draggedTo(_drag, _painter.sampleTimeAt(size(), x)));
}

void RpmChartCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || _drag == CursorDrag::none) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  const QPointF moved = event->position() - _pressPosition;
  // A still click takes the same path, clickAt, that the panels under the chart use.
  if (_drag == CursorDrag::click && isClick(moved)) {
    clickAt(event->position().x(), event->modifiers().testFlag(Qt::ShiftModifier));
  } else {
    _dragTo(event->position().x());
  }
  _drag = CursorDrag::none;
}

void RpmChartCanvas::clickAt(double x, bool shift) {
  // Where no sample time lies under x, the click leaves the cursors unchanged.
  if (const std::optional<std::int64_t> time = _painter.sampleTimeAt(size(), x)) {
    setCursors(_painter.cursors().clicked(*time, shift));
  }
}

void RpmChartCanvas::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && !_painter.cursors().empty()) {
    setCursors({});
    return;
  }
  QWidget::keyPressEvent(event);
}

void RpmChartCanvas::setSamples(std::span<const RpmChartPoint> samples) {
  _painter.setSamples(samples);
  update();
}

void RpmChartCanvas::setCurveVisibility(RpmCurveVisibility curves) {
  // Unchanged visibility skips the repaint.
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

void RpmChartCanvas::setViewWidth(int viewWidth) {
  _painter.setViewWidth(viewWidth);
  update();
}

// Empty when nothing is hovered or the painter gives no read-out at that point.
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
  // Union of both areas: a read-out moving from (10,10,80×40) to (30,10,80×40) repaints
  // (10,10,100×40).
  const QRectF changed = before | _readOutBounds();
  // Empty when neither position had a read-out, so nothing is repainted.
  if (!changed.isEmpty()) {
    update(changed.toAlignedRect());
  }
}

void RpmChartCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (_drag != CursorDrag::none && _drag != CursorDrag::click) {
    _dragTo(event->position().x());
  }
  // Hover is updated during drags too, so the read-out stays with the pointer.
  _setHoverPosition(event->position());
  QWidget::mouseMoveEvent(event);
}

void RpmChartCanvas::leaveEvent(QEvent* event) {
  // Leaving the widget clears the hover and so erases the read-out.
  _setHoverPosition(std::nullopt);
  QWidget::leaveEvent(event);
}

void RpmChartCanvas::paintEvent(QPaintEvent* event) {
  // The kept layer covers the columns on screen at full height: scrolling sideways through a
  // zoomed chart redraws it, scrolling a page that holds the chart does not.
  const QRect onScreen = visibleRegion().boundingRect();
  // When nothing is on screen the whole widget is used. Otherwise only the visible columns are
  // used, always at full height.
  const QRectF visible = onScreen.isEmpty() ? QRectF(rect()) : QRectF(onScreen.left(), 0, onScreen.width(), height());
  QPainter painter(this);
  _painter.paint(painter, size(), _hoverPosition, visible, event->rect());
}

}  // namespace vorq
