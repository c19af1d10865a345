/*
 * Builds the chart's axis-label and read-out fonts at fixed pixel sizes and measures texts with
 * them; FontChartTextMetrics makes one metrics object per font in its constructor and reuses them
 * for every text.
 */
#include "chart/chart_text_metrics.h"

namespace vorq {

namespace {

QFont chartFont(const QString& family, double pixels) {
  QFont font(family);
  // setPixelSize takes an int, so a fractional size is cut off; the 11 and 12 px sizes pass
  // unchanged.
  font.setPixelSize(static_cast<int>(pixels));
  return font;
}

}  // namespace

QFont chartAxisLabelFont(const QString& family) {
  return chartFont(family, kAxisLabelFontPixels);
}

QFont chartReadOutFont(const QString& family) {
  return chartFont(family, kReadOutFontPixels);
}

FontChartTextMetrics::FontChartTextMetrics(const QString& family)
    : _axisLabel(chartAxisLabelFont(family)), _readOut(chartReadOutFont(family)) {}

QSizeF FontChartTextMetrics::axisLabelSize(const QString& text) const {
  return {_axisLabel.horizontalAdvance(text), _axisLabel.height()};
}

double FontChartTextMetrics::readOutLineWidth(const QString& text) const {
  return _readOut.horizontalAdvance(text);
}

}  // namespace vorq
