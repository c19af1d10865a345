#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// A labelled value in a fixed-width cell: the label in small type above the value in bold,
// 2 units apart. Configuration cells are 130 wide and show the whole value; file cells are 190
// wide and cut the value after two lines with an ellipsis (the tool tip and the accessible name
// keep it whole).

namespace vorq {

enum class ValueCellKind {
  configuration,  // 130 wide, value on as many lines as it needs
  file,           // 190 wide, value on at most two lines
};

class ValueCell : public QWidget {
  Q_OBJECT

 public:
  ValueCell(ValueCellKind kind, const QString& label, const QString& value, QWidget* parent = nullptr);

  void setLabel(const QString& label);
  void setValue(const QString& value);
  [[nodiscard]] QString label() const { return _labelText; }
  [[nodiscard]] QString value() const { return _valueText; }
  // The value as shown, lines joined with '\n'.
  [[nodiscard]] QString displayedValue() const;

  [[nodiscard]] static int widthOf(ValueCellKind kind);

 private:
  void _refresh();

  ValueCellKind _kind;
  QString _labelText;
  QString _valueText;
  QLabel* _label;
  QLabel* _value;
};

}  // namespace vorq
