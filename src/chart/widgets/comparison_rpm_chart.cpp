#include "chart/widgets/comparison_rpm_chart.h"

#include <QPaintEvent>
#include <QPainter>

namespace vorq {

ComparisonRpmChart::ComparisonRpmChart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("comparison-rpm-chart"));
  setAccessibleName(QStringLiteral("RPM de las sesiones comparadas"));
  setMinimumHeight(300);
}

void ComparisonRpmChart::setCurves(std::vector<ComparisonCurve> curves) {
  _curves = std::move(curves);
  _picture = {};
  update();
}

void ComparisonRpmChart::resizeEvent(QResizeEvent* event) {
  _picture = {};
  QWidget::resizeEvent(event);
}

void ComparisonRpmChart::paintEvent(QPaintEvent* /*event*/) {
  const qreal ratio = devicePixelRatioF();
  if (_picture.isNull()) {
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
}

}  // namespace vorq
