/*
 * Draws the compared sessions' RPM curves into a cached image and paints the A/B measuring cursors
 * over it on every paint. setCurves and resizeEvent drop the image, and the next paintEvent
 * rebuilds it, so a cursor change only redraws the cursors over the cached image. A press chooses
 * a mode from where it lands, moves carry cursor or range drags, and a release either applies a
 * click or finishes the drag. Every change goes through setCursors, which repaints and emits
 * cursorsChanged only when the value differs.
 */
#include "chart/widgets/comparison_rpm_chart.h"

#include <cmath>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "chart/chart_cursor_drawing.h"
#include "chart/widgets/chart_pointer_rules.h"

namespace vorq {

ComparisonRpmChart::ComparisonRpmChart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("comparison-rpm-chart"));
  setAccessibleName(QStringLiteral("RPM de las sesiones comparadas"));
  setMinimumHeight(300);
  setCursor(Qt::CrossCursor);
  // Takes focus on a click, so Esc can clear the cursors.
  setFocusPolicy(Qt::ClickFocus);
}

void ComparisonRpmChart::setCurves(std::vector<ComparisonCurve> curves) {
  _curves = std::move(curves);
  // A null image makes the next paintEvent redraw the curves.
  _picture = {};
  update();
}

void ComparisonRpmChart::setCursors(ChartCursors cursors) {
  // Equal cursors neither repaint nor emit, so drag steps landing on the same time stay silent.
  if (cursors == _cursors) {
    return;
  }
  _cursors = cursors;
  update();
  emit cursorsChanged();
}

ComparisonChartFrame ComparisonRpmChart::frame() const {
  return comparisonChartFrame(QRectF(QPointF(0, 0), QSizeF(size())), _curves);
}

void ComparisonRpmChart::mousePressEvent(QMouseEvent* event) {
  const ComparisonChartFrame plotFrame = frame();
  // No gesture without curves or on a plot under 2 pixels wide; _drag is left as it is, so the
  // matching release is passed on too.
  if (event->button() != Qt::LeftButton || _curves.empty() || plotFrame.plot.width() < 2.0) {
    QWidget::mousePressEvent(event);
    return;
  }
  const QPointF position = event->position();
  _pressPosition = position;
  const auto near = [&](const std::optional<std::int64_t>& cursor) {
    return cursor && std::abs(plotFrame.xForTime(*cursor) - position.x()) <= kCursorGrabDistance;
  };
  // B is tested before A, so when both lie within grab distance of the press, B is the one
  // dragged.
  if (near(_cursors.b)) {
    _drag = CursorDrag::cursorB;
  } else if (near(_cursors.a)) {
    _drag = CursorDrag::cursorA;
  } else if (position.y() > plotFrame.plot.bottom()) {
    _drag = CursorDrag::range;
    const std::int64_t time = plotFrame.timeAt(position.x());
    setCursors({time, time});
  } else {
    // Inside the plot and away from the cursors, the press is only a click candidate, decided on
    // release.
    _drag = CursorDrag::click;
  }
}

void ComparisonRpmChart::_dragTo(double x) {
  setCursors(_cursors.draggedTo(_drag, frame().timeAt(x)));
}

void ComparisonRpmChart::mouseMoveEvent(QMouseEvent* event) {
  // A click candidate moves nothing while held; only cursor and range drags follow the pointer.
  if (_drag != CursorDrag::none && _drag != CursorDrag::click) {
    _dragTo(event->position().x());
  }
  QWidget::mouseMoveEvent(event);
}

void ComparisonRpmChart::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || _drag == CursorDrag::none) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  const QPointF moved = event->position() - _pressPosition;
  // A press that stayed within isClick's limits applies a click, shift choosing B. Otherwise the
  // release position goes to _dragTo with the current mode.
  if (_drag == CursorDrag::click && isClick(moved)) {
    setCursors(_cursors.clicked(frame().timeAt(event->position().x()), event->modifiers().testFlag(Qt::ShiftModifier)));
  } else {
    _dragTo(event->position().x());
  }
  // Reset so later moves without a press do nothing.
  _drag = CursorDrag::none;
}

void ComparisonRpmChart::keyPressEvent(QKeyEvent* event) {
  // Esc is taken only when there is something to clear; otherwise it goes to the base class.
  if (event->key() == Qt::Key_Escape && !_cursors.empty()) {
    setCursors({});
    return;
  }
  QWidget::keyPressEvent(event);
}

void ComparisonRpmChart::resizeEvent(QResizeEvent* event) {
  _picture = {};
  QWidget::resizeEvent(event);
}

void ComparisonRpmChart::paintEvent(QPaintEvent* /*event*/) {
  const qreal ratio = devicePixelRatioF();
  if (_picture.isNull()) {
    // Sized in device pixels, with the ratio stored on the image so drawImage maps it back: a
    // 400×300 widget at ratio 2 gives an 800×600 image.
    _picture = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    _picture.setDevicePixelRatio(ratio);
    _picture.fill(Qt::transparent);
    QPainter picture(&_picture);
    paintComparisonChart(
        picture, QRectF(QPointF(0, 0), QSizeF(size())), _curves,
        {.text = palette().color(QPalette::WindowText), .grid = palette().color(QPalette::Mid), .font = font()});
  }
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), _picture);
  // Clipped to the plot widened by one pixel to the right, so a cursor on the right edge still
  // shows.
  if (!_cursors.empty() && !_curves.empty()) {
    const ComparisonChartFrame plotFrame = this->frame();
    painter.setClipRect(plotFrame.plot.adjusted(0, 0, 1, 0));
    drawChartCursors(
        painter, plotFrame.plot, [&plotFrame](std::int64_t timeMs) { return plotFrame.xForTime(timeMs); }, _cursors);
  }
}

}  // namespace vorq
