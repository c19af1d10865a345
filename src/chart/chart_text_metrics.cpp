#include "chart/chart_text_metrics.h"

namespace vorq {

namespace {

QFont chartFont(double pixels) {
  QFont font;
  font.setPixelSize(static_cast<int>(pixels));
  return font;
}

}  // namespace

QFont chartAxisLabelFont() {
  return chartFont(kAxisLabelFontPixels);
}

QFont chartReadOutFont() {
  return chartFont(kReadOutFontPixels);
}

FontChartTextMetrics::FontChartTextMetrics() : _axisLabel(chartAxisLabelFont()), _readOut(chartReadOutFont()) {}

QSizeF FontChartTextMetrics::axisLabelSize(const QString& text) const {
  return {_axisLabel.horizontalAdvance(text), _axisLabel.height()};
}

double FontChartTextMetrics::readOutLineWidth(const QString& text) const {
  return _readOut.horizontalAdvance(text);
}

}  // namespace vorq
