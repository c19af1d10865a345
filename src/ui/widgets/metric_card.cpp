/*
 * Every content change runs _contentChanged, which drops the fitted-size cache, sets the
 * accessible name and tool tip, and repaints. _geometry derives the layout from the width.
 * fittingValuePixelSize shrinks the value into the room the label can spare, and a shared row size
 * may lower that further for numbers. A value that is still too wide is squeezed if it is a number
 * and elided if it is text. paintEvent and the public "as drawn" getters all read this same
 * geometry, so they agree with the screen.
 */
#include "ui/widgets/metric_card.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "ui/theme.h"
#include "ui/widgets/text_elision.h"

namespace vorq {
namespace {

constexpr qreal kHorizontalPadding = 12.0;
constexpr qreal kLabelGap = 6.0;  // between the label's part and the value's part
constexpr qreal kUnitGap = 4.0;   // between the value and its unit
constexpr int kLabelLines = 2;
// The least the label keeps when even the smallest value does not fit beside it.
constexpr qreal kLabelFloor = 40.0;

QFont labelFont() {
  return Theme::bodySmall();
}
QFont valueFont(int pixelSize) {
  return Theme::font(pixelSize, QFont::Bold);
}
// The unit follows the value down, but no further than small type.
int unitPixelSizeFor(int valuePixelSize) {
  // The unit scales with the value. At value size 22 it is 13; at 15 it is 13*15/22 = 8.86, which
  // rounds to 9 and is then clamped up to 12.
  const int scaled = static_cast<int>(
      std::lround(MetricCard::kUnitPixelSize * static_cast<double>(valuePixelSize) / MetricCard::kValuePixelSize));
  return std::clamp(scaled, MetricCard::kMinimumUnitPixelSize, MetricCard::kUnitPixelSize);
}
QFont unitFont(int valuePixelSize) {
  return Theme::font(unitPixelSizeFor(valuePixelSize), QFont::Normal);
}

// Compares the joined wrapped lines with the simplified label. An elided last line fails the test,
// and so does a word broken mid-word, because the join adds a space inside it.
bool fitsOnTwoLines(const QString& label, qreal width) {
  const QStringList lines = wrapAndElide(label, labelFont(), static_cast<int>(width), kLabelLines);
  return lines.join(QLatin1Char(' ')) == label.simplified();
}

}  // namespace

MetricCard::MetricCard(const QString& label, const QString& value, const QString& unit, QWidget* parent)
    : Card(parent), _label(label), _value(value), _unit(unit) {
  // The size is fixed before _contentChanged runs, because the geometry it computes reads width().
  // Both caches depend only on content, which holds while the card keeps this fixed size.
  setFixedSize(kSize);
  _contentChanged();
}

void MetricCard::setLabel(const QString& label) {
  if (label == _label) return;
  _label = label;
  // Only the label affects what the label needs, so only this cache is dropped here;
  // _contentChanged drops the other cache on every change.
  _labelWidthNeededCache.reset();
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

void MetricCard::setDescription(const QString& description) {
  if (description == _description) return;
  _description = description;
  _contentChanged();
}

// Goes through _contentChanged so the tool tip's shortened test sees the new size.
void MetricCard::setSharedValuePixelSize(int pixelSize) {
  if (pixelSize == _sharedValuePixelSize) return;
  _sharedValuePixelSize = pixelSize;
  _contentChanged();
}

bool MetricCard::valueIsNumber() const {
  // "-12", "97.5", and the "0,0" shown before any frame has arrived.
  static const QRegularExpression number(QStringLiteral("^[-+]?[0-9]+([.,][0-9]+)?$"));
  return number.match(_value).hasMatch();
}

void MetricCard::_contentChanged() {
  // Reset first, so that the _geometry call below works from the new content.
  _fittingValuePixelSizeCache.reset();
  QStringList parts{_label, _value};
  if (!_unit.isEmpty()) parts.append(_unit);
  const QString complete = parts.join(QLatin1Char(' '));
  setAccessibleName(complete);
  setAccessibleDescription(_description);
  // When anything is cut on screen, the pointer can still read all of it.
  const Geometry geometry = _geometry();
  // The full text goes in the tip when a number was squeezed, a text value was elided, or the
  // label lost anything to elision or to a mid-word break. The description is added on its own
  // line either way.
  const bool shortened = geometry.squeeze < 1.0 || geometry.shownValue != _value ||
                         labelLines().join(QLatin1Char(' ')) != _label.simplified();
  QStringList tip;
  if (shortened) tip.append(complete);
  if (!_description.isEmpty()) tip.append(_description);
  setToolTip(tip.join(QLatin1Char('\n')));
  update();
}

qreal MetricCard::_valueWidthAt(int pixelSize, const QString& value) const {
  // Returns the value's width at this size plus, with a unit, the gap and the unit at its matching
  // size. With an empty `value` it gives the unit's share alone, which _geometry relies on.
  qreal width = QFontMetricsF(valueFont(pixelSize)).horizontalAdvance(value);
  if (!_unit.isEmpty()) width += kUnitGap + QFontMetricsF(unitFont(pixelSize)).horizontalAdvance(_unit);
  return width;
}

qreal MetricCard::_labelWidthNeeded() const {
  if (_labelWidthNeededCache) return *_labelWidthNeededCache;
  // The label may take three fifths of the inner width minus the gap. On the 210-wide card the
  // inner width is 186, so full is 186*3/5 - 6 = 105.6.
  const qreal inner = width() - 2 * kHorizontalPadding;
  const qreal full = inner * 3.0 / 5.0 - kLabelGap;
  qreal needed = full;
  // An empty label needs no width. A label that cannot fit on two lines even at full width keeps
  // full.
  if (_label.simplified().isEmpty()) {
    needed = 0;
  } else if (fitsOnTwoLines(_label, full)) {
    // The narrowest width that still keeps the whole label on two lines.
    int low = 0;
    // Binary search over integer widths from 0 to full (for example 105), narrowing to the
    // smallest width that keeps the label whole on two lines; this assumes a wider line never fits
    // worse.
    int high = static_cast<int>(full);
    while (low < high) {
      const int middle = (low + high) / 2;
      if (fitsOnTwoLines(_label, middle)) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    needed = high;
  }
  _labelWidthNeededCache = needed;
  return needed;
}

int MetricCard::fittingValuePixelSize() const {
  if (_fittingValuePixelSizeCache) return *_fittingValuePixelSizeCache;
  const qreal inner = width() - 2 * kHorizontalPadding;
  // The value gets at least two fifths of the inner width (74.4 of 186), or more when the label
  // needs less. For example, a label needing 60 leaves 186 - 6 - 60 = 120.
  const qreal room = std::max(inner * 2.0 / 5.0, inner - kLabelGap - _labelWidthNeeded());
  int size = kValuePixelSize;
  while (size > kMinimumValuePixelSize && _valueWidthAt(size, _value) > room) --size;
  _fittingValuePixelSizeCache = size;
  return size;
}

MetricCard::Geometry MetricCard::_geometry() const {
  const qreal inner = width() - 2 * kHorizontalPadding;
  Geometry geometry;
  geometry.valuePixelSize = fittingValuePixelSize();
  // Only numbers follow the row's shared size, and that size can only lower the fitted size, never
  // below the minimum.
  if (valueIsNumber() && _sharedValuePixelSize > 0) {
    geometry.valuePixelSize =
        std::min(geometry.valuePixelSize, std::max(_sharedValuePixelSize, kMinimumValuePixelSize));
  }
  geometry.shownValue = _value;
  qreal valueWidth = _valueWidthAt(geometry.valuePixelSize, _value);
  // At the smallest size the label gives up the rest of its width, down to a short stub.
  const qreal widest = inner - kLabelGap - kLabelFloor;
  if (valueWidth > widest) {
    if (valueIsNumber()) {
      // A number is never cut: one too long for the card is squeezed to fit it.
      geometry.squeeze = widest / valueWidth;
    } else {
      // Measuring an empty value gives the gap plus the unit, so the text is elided into whatever
      // the unit leaves.
      const qreal unitWidth = _valueWidthAt(geometry.valuePixelSize, QString());
      const qreal textRoom = std::max<qreal>(0.0, widest - unitWidth);
      geometry.shownValue =
          QFontMetricsF(valueFont(geometry.valuePixelSize)).elidedText(_value, Qt::ElideRight, textRoom);
    }
    // After squeezing or eliding, the value counts as exactly the widest width.
    valueWidth = widest;
  }
  // The value part is at least two fifths of the inner width; the label area takes the rest minus
  // the gap. Both areas span the card's full height.
  const qreal valuePart = std::max(inner * 2.0 / 5.0, valueWidth);
  geometry.labelArea = QRectF(kHorizontalPadding, 0, inner - valuePart - kLabelGap, height());
  geometry.valueArea = QRectF(kHorizontalPadding + inner - valuePart, 0, valuePart, height());
  return geometry;
}

QStringList MetricCard::labelLines() const {
  // Each getter recomputes _geometry, so it reports exactly what paintEvent draws.
  return wrapAndElide(_label, labelFont(), static_cast<int>(_geometry().labelArea.width()), kLabelLines);
}

QString MetricCard::shownValue() const {
  return _geometry().shownValue;
}

qreal MetricCard::valuePixelSize() const {
  const Geometry geometry = _geometry();
  // The size is multiplied by the squeeze factor, so only a squeezed number reports less than the
  // minimum.
  return geometry.valuePixelSize * geometry.squeeze;
}

qreal MetricCard::unitPixelSize() const {
  const Geometry geometry = _geometry();
  return unitPixelSizeFor(geometry.valuePixelSize) * geometry.squeeze;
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
  const QStringList lines = wrapAndElide(_label, label, static_cast<int>(geometry.labelArea.width()), kLabelLines);
  painter.setFont(label);
  painter.setPen(isEnabled() ? colors.onSurfaceVariant : colors.disabledContent);
  // The block is n line spacings minus one leading, since there is no gap after the last line. The
  // first baseline sits half the block above the centre, plus the ascent.
  const qreal blockHeight = static_cast<qreal>(lines.size()) * labelMetrics.lineSpacing() - labelMetrics.leading();
  qreal baseline = geometry.labelArea.center().y() - blockHeight / 2 + labelMetrics.ascent();
  for (const QString& line : lines) {
    painter.drawText(QPointF(geometry.labelArea.left(), baseline), line);
    baseline += labelMetrics.lineSpacing();
  }

  // Value and unit share one baseline, right-aligned; a squeezed number shrinks about the
  // right edge.
  const QFont value = valueFont(geometry.valuePixelSize);
  const QFont unit = unitFont(geometry.valuePixelSize);
  const QFontMetricsF valueMetrics(value);
  painter.save();
  // The origin moves to the value area's right edge, on a baseline that centres the scaled cap
  // height vertically. Scaling after this translation shrinks the drawing about that point.
  painter.translate(geometry.valueArea.right(),
                    geometry.valueArea.center().y() + geometry.squeeze * valueMetrics.capHeight() / 2);
  painter.scale(geometry.squeeze, geometry.squeeze);
  qreal x = 0;
  if (!_unit.isEmpty()) {
    // Drawing runs right to left: the unit first, then the gap, then the value ending just before
    // the gap.
    x -= QFontMetricsF(unit).horizontalAdvance(_unit);
    painter.setFont(unit);
    painter.setPen(isEnabled() ? colors.onSurfaceVariant : colors.disabledContent);
    painter.drawText(QPointF(x, 0), _unit);
    x -= kUnitGap;
  }
  x -= valueMetrics.horizontalAdvance(geometry.shownValue);
  painter.setFont(value);
  painter.setPen(isEnabled() ? colors.onSurface : colors.disabledContent);
  painter.drawText(QPointF(x, 0), geometry.shownValue);
  painter.restore();
}

}  // namespace vorq
