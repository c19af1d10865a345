#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include "ui/widgets/card.h"

// One live value as a fixed-size card: its name on the left (at most two lines), the value in
// large bold type and its unit on the right, on a shared baseline. A value too wide for its
// part is scaled down as a whole, never cut, and the accessible name always carries the
// complete "label value unit".

namespace vorq {

class MetricCard : public Card {
  Q_OBJECT

 public:
  static constexpr QSize kSize{210, 64};

  MetricCard(const QString& label, const QString& value, const QString& unit, QWidget* parent = nullptr);

  void setLabel(const QString& label);
  void setValue(const QString& value);
  void setUnit(const QString& unit);
  [[nodiscard]] QString label() const { return _label; }
  [[nodiscard]] QString value() const { return _value; }
  [[nodiscard]] QString unit() const { return _unit; }

  // The label as drawn: at most two lines, the last one elided when needed.
  [[nodiscard]] QStringList labelLines() const;
  // The factor the value and unit are drawn at: 1 when they fit, less when scaled down.
  [[nodiscard]] qreal valueScale() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Geometry {
    QRectF labelArea;
    QRectF valueArea;
  };

  [[nodiscard]] Geometry _geometry() const;
  [[nodiscard]] qreal _naturalValueWidth() const;
  void _contentChanged();

  QString _label;
  QString _value;
  QString _unit;
};

}  // namespace vorq
