#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

namespace vorq {

// One legend entry: a colour swatch and the curve's name. Clicking it asks the owner to show
// or hide the curve; the owner answers with setCurveVisible. A hidden curve's entry is faded
// and struck through. For assistive technology it is a button whose selected state is the
// curve's visibility and whose name says what a click will do ("Ocultar …" / "Mostrar …").
class ChartLegendItem final : public QAbstractButton {
  Q_OBJECT

 public:
  ChartLegendItem(const QColor& color, const QString& label, QWidget* parent = nullptr);

  void setCurveVisible(bool visible);
  [[nodiscard]] bool curveVisible() const { return _visible; }
  [[nodiscard]] QColor color() const { return _color; }
  [[nodiscard]] QString label() const { return _label; }

  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  [[nodiscard]] QFont _labelFont() const;
  void _updateAccessibleName();

  QColor _color;
  QString _label;
  bool _visible = true;
};

}  // namespace vorq
