#include "ui/widgets/metric_card.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "ui/theme.h"
#include "ui/widgets/text_elision.h"

namespace vorq {
namespace {

constexpr qreal kHorizontalPadding = 12.0;
constexpr qreal kLabelGap = 6.0;  // between the label's part and the value's part
constexpr qreal kUnitGap = 4.0;   // between the value and its unit
constexpr int kLabelLines = 2;

QFont labelFont() {
  return Theme::bodySmall();
}
QFont valueFont() {
  return Theme::font(22, QFont::Bold);
}
QFont unitFont() {
  return Theme::font(13, QFont::Normal);
}

}  // namespace

MetricCard::MetricCard(const QString& label, const QString& value, const QString& unit, QWidget* parent)
    : Card(parent), _label(label), _value(value), _unit(unit) {
  setFixedSize(kSize);
  _contentChanged();
}

void MetricCard::setLabel(const QString& label) {
  if (label == _label) return;
  _label = label;
  _contentChanged();
}

void MetricCard::setValue(const QString& value) {
  if (value == _value) return;
  _value = value;
  _contentChanged();
}

void MetricCard::setUnit(const QString& unit) {
  if (unit == _unit) return;
  _unit = unit;
  _contentChanged();
}

void MetricCard::_contentChanged() {
  QStringList parts{_label, _value};
  if (!_unit.isEmpty()) parts.append(_unit);
  const QString complete = parts.join(QLatin1Char(' '));
  setAccessibleName(complete);
  // When anything is shortened on screen, the pointer can still read all of it.
  const bool shortened = valueScale() < 1.0 || labelLines().join(QLatin1Char(' ')) != _label.simplified();
  setToolTip(shortened ? complete : QString());
  update();
}

MetricCard::Geometry MetricCard::_geometry() const {
  const qreal inner = width() - 2 * kHorizontalPadding;
  const qreal labelWidth = inner * 3.0 / 5.0 - kLabelGap;
  const QRectF labelArea(kHorizontalPadding, 0, labelWidth, height());
  const QRectF valueArea(kHorizontalPadding + inner * 3.0 / 5.0, 0, inner * 2.0 / 5.0, height());
  return {labelArea, valueArea};
}

QStringList MetricCard::labelLines() const {
  return wrapAndElide(_label, labelFont(), static_cast<int>(_geometry().labelArea.width()), kLabelLines);
}

qreal MetricCard::_naturalValueWidth() const {
  qreal natural = QFontMetricsF(valueFont()).horizontalAdvance(_value);
  if (!_unit.isEmpty()) natural += kUnitGap + QFontMetricsF(unitFont()).horizontalAdvance(_unit);
  return natural;
}

qreal MetricCard::valueScale() const {
  const qreal natural = _naturalValueWidth();
  const qreal available = _geometry().valueArea.width();
  return natural <= available || natural <= 0.0 ? 1.0 : available / natural;
}

void MetricCard::paintEvent(QPaintEvent* event) {
  Card::paintEvent(event);  // the card's surface
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const ColorScheme& colors = Theme::colors();
  const Geometry geometry = _geometry();

  // Label: its lines centred vertically as a block.
  const QFont label = labelFont();
  const QFontMetricsF labelMetrics(label);
  const QStringList lines = labelLines();
  painter.setFont(label);
  painter.setPen(isEnabled() ? colors.onSurfaceVariant : colors.disabledContent);
  const qreal blockHeight = static_cast<qreal>(lines.size()) * labelMetrics.lineSpacing() - labelMetrics.leading();
  qreal baseline = geometry.labelArea.center().y() - blockHeight / 2 + labelMetrics.ascent();
  for (const QString& line : lines) {
    painter.drawText(QPointF(geometry.labelArea.left(), baseline), line);
    baseline += labelMetrics.lineSpacing();
  }

  // Value and unit share one baseline, right-aligned, scaled together about the right edge.
  const QFont value = valueFont();
  const QFont unit = unitFont();
  const QFontMetricsF valueMetrics(value);
  const qreal scale = valueScale();
  painter.save();
  painter.translate(geometry.valueArea.right(), geometry.valueArea.center().y() + scale * valueMetrics.capHeight() / 2);
  painter.scale(scale, scale);
  qreal x = 0;
  if (!_unit.isEmpty()) {
    x -= QFontMetricsF(unit).horizontalAdvance(_unit);
    painter.setFont(unit);
    painter.setPen(isEnabled() ? colors.onSurfaceVariant : colors.disabledContent);
    painter.drawText(QPointF(x, 0), _unit);
    x -= kUnitGap;
  }
  x -= valueMetrics.horizontalAdvance(_value);
  painter.setFont(value);
  painter.setPen(isEnabled() ? colors.onSurface : colors.disabledContent);
  painter.drawText(QPointF(x, 0), _value);
  painter.restore();
}

}  // namespace vorq
