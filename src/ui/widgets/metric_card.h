#pragma once

#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

#include "ui/widgets/card.h"

// One live value as a fixed-size card: its name on the left (at most two lines), the value in
// large bold type and its unit on the right, on a shared baseline. The label takes three fifths
// of the width; a value too wide for the rest first takes width from the label (down to what
// the label needs on two lines), then is set smaller, but never below a readable size. The
// accessible name always carries the complete "label value unit".

namespace vorq {

class MetricCard : public Card {
  Q_OBJECT

 public:
  static constexpr QSize kSize{210, 64};
  static constexpr int kValuePixelSize = 22;  // the value's size when it fits
  static constexpr int kUnitPixelSize = 13;
  // The smallest sizes still read at a glance: the value in bold, the unit in small type.
  static constexpr int kMinimumValuePixelSize = 15;
  static constexpr int kMinimumUnitPixelSize = 12;

  MetricCard(const QString& label, const QString& value, const QString& unit, QWidget* parent = nullptr);

  void setLabel(const QString& label);
  void setValue(const QString& value);
  void setUnit(const QString& unit);
  // A line for the tool tip saying what the value is; empty for none.
  void setDescription(const QString& description);
  [[nodiscard]] QString label() const { return _label; }
  [[nodiscard]] QString value() const { return _value; }
  [[nodiscard]] QString unit() const { return _unit; }

  // Numbers shrink to fit; a text value ("INACTIVO") is set at full size or at the minimum.
  [[nodiscard]] bool valueIsNumber() const;
  // The largest size, at most kValuePixelSize and at least the minimum, the value fits at.
  [[nodiscard]] int fittingValuePixelSize() const;
  // The size the cards of this card's row share, so a row's numbers match; 0 for none.
  void setSharedValuePixelSize(int pixelSize);

  // As drawn: the label's lines (at most two, the last elided when needed), the value's text
  // (a text value that fits nowhere is elided) and the sizes of the value and the unit. Below
  // the minimum only for a number too long for the whole card.
  [[nodiscard]] QStringList labelLines() const;
  [[nodiscard]] QString shownValue() const;
  [[nodiscard]] qreal valuePixelSize() const;
  [[nodiscard]] qreal unitPixelSize() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Geometry {
    QRectF labelArea;
    QRectF valueArea;
    int valuePixelSize = kValuePixelSize;
    // Only for a number that does not fit at the minimum size either.
    qreal squeeze = 1.0;
    QString shownValue;
  };

  [[nodiscard]] Geometry _geometry() const;
  [[nodiscard]] qreal _valueWidthAt(int pixelSize, const QString& value) const;
  [[nodiscard]] qreal _labelWidthNeeded() const;
  void _contentChanged();

  QString _label;
  QString _value;
  QString _unit;
  QString _description;
  int _sharedValuePixelSize = 0;
  // What the label needs on two lines, worked out once per label, and the size the value fits
  // at, once per content: the cards are drawn ten times a second.
  mutable std::optional<qreal> _labelWidthNeededCache;
  mutable std::optional<int> _fittingValuePixelSizeCache;
};

}  // namespace vorq
