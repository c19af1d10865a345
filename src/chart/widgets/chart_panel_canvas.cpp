#include "chart/widgets/chart_panel_canvas.h"

#include <QMouseEvent>
#include <QPainter>

#include "chart/widgets/chart_pointer_rules.h"
#include "chart/widgets/rpm_chart_canvas.h"
#include "look/embedded_font.h"

namespace vorq {

ChartPanelCanvas::ChartPanelCanvas(ChartPanel panel, RpmChartCanvas* chart, QWidget* parent)
    : QWidget(parent), _panel(panel), _chart(chart), _painter(themeFontFamily()) {
  setObjectName(QStringLiteral("rpm-panel-") + QString::fromLatin1(chartPanelKey(panel)));
  setAccessibleName(chartPanelTitle(panel));
  setFixedHeight(kHeight);
  setCursor(Qt::CrossCursor);
}

void ChartPanelCanvas::setContent(std::shared_ptr<const ChartPanelContent> content) {
  _painter.setContent(std::move(content));
  update();
}

void ChartPanelCanvas::paintEvent(QPaintEvent* /*event*/) {
  // Like the chart canvas: the value axis stays at the left edge of what is on screen.
  const QRect onScreen = visibleRegion().boundingRect();
  const QRectF visible = onScreen.isEmpty() ? QRectF(rect()) : QRectF(onScreen.left(), 0, onScreen.width(), height());
  // The chart canvas is exactly as wide as this one, so its geometry is the time axis here.
  QPainter painter(this);
  _painter.paint(painter, size(), _chart->geometry(), _chart->timeTicks(), _chart->cursors(), visible);
}

void ChartPanelCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    _pressPosition = event->position();
    return;
  }
  QWidget::mousePressEvent(event);
}

void ChartPanelCanvas::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF moved = event->position() - _pressPosition;
  if (event->button() == Qt::LeftButton && isClick(moved)) {
    _chart->clickAt(event->position().x(), event->modifiers().testFlag(Qt::ShiftModifier));
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

}  // namespace vorq
