#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QSizeF>
#include <QString>

namespace vorq {

// Each read-out line is 1.25 times its 12 px font size high, whatever the font.
inline constexpr double kReadOutFontPixels = 12.0;
inline constexpr double kReadOutLineHeight = 15.0;
inline constexpr double kAxisLabelFontPixels = 11.0;

// The chart fonts: the given family at fixed pixel sizes, so the text does not grow with the
// system's text scaling.
QFont chartAxisLabelFont(const QString& family);
QFont chartReadOutFont(const QString& family);

// Text sizes the chart geometry needs. The geometry asks through this interface so tests can
// fix the sizes and check positions without a window or a font.
class ChartTextMetrics {
 public:
  virtual ~ChartTextMetrics() = default;
  // Width and height of one axis label.
  [[nodiscard]] virtual QSizeF axisLabelSize(const QString& text) const = 0;
  // Width of one read-out line.
  [[nodiscard]] virtual double readOutLineWidth(const QString& text) const = 0;
};

// The sizes as the chart fonts of `family` lay the texts out.
class FontChartTextMetrics final : public ChartTextMetrics {
 public:
  explicit FontChartTextMetrics(const QString& family);

  [[nodiscard]] QSizeF axisLabelSize(const QString& text) const override;
  [[nodiscard]] double readOutLineWidth(const QString& text) const override;

 private:
  QFontMetricsF _axisLabel;
  QFontMetricsF _readOut;
};

}  // namespace vorq
