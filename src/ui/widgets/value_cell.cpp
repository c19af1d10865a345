/*
 * Shows a small label above a bold, selectable value in a fixed-width column: 190 for a file, 130
 * otherwise. _refresh rewraps both texts into that width as newline-joined lines and caps a file
 * value at two lines. The tool tip and the accessible names always use the full texts.
 */
#include "ui/widgets/value_cell.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/theme.h"
#include "ui/widgets/text_elision.h"

namespace vorq {

ValueCell::ValueCell(ValueCellKind kind, const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent),
      _kind(kind),
      _labelText(label),
      _valueText(value),
      _label(new QLabel(this)),
      _value(new QLabel(this)) {
  _label->setObjectName(QStringLiteral("value-cell-label"));
  _label->setFont(Theme::bodySmall());
  _label->setProperty("vorqText", QStringLiteral("variant"));
  _value->setObjectName(QStringLiteral("value-cell-value"));
  _value->setFont(Theme::font(14, QFont::Bold));
  _value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Plain text format shows markup characters in a value exactly as given.
  for (QLabel* text : {_label, _value}) text->setTextFormat(Qt::PlainText);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  column->addWidget(_label);
  column->addWidget(_value);
  setFixedWidth(widthOf(kind));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  _refresh();
}

int ValueCell::widthOf(ValueCellKind kind) {
  return kind == ValueCellKind::file ? 190 : 130;
}

void ValueCell::setLabel(const QString& label) {
  if (label == _labelText) return;
  _labelText = label;
  _refresh();
}

void ValueCell::setValue(const QString& value) {
  if (value == _valueText) return;
  _valueText = value;
  _refresh();
}

QString ValueCell::displayedValue() const {
  return _value->text();
}

void ValueCell::_refresh() {
  const int width = widthOf(_kind);
  const int valueLines = _kind == ValueCellKind::file ? 2 : 0;
  // The label wraps with no line limit, so it is never elided.
  _label->setText(wrapAndElide(_labelText, _label->font(), width, 0).join(QLatin1Char('\n')));
  const QString shown = wrapAndElide(_valueText, _value->font(), width, valueLines).join(QLatin1Char('\n'));
  _value->setText(shown);
  // The value is cut when the capped text has fewer lines than the uncapped layout. For example, a
  // file name that wraps to three lines shows two, the second elided, and gets the full name as
  // its tool tip. Non-file cells have no cap, so they never get a tip.
  const bool cut = shown.count(QLatin1Char('\n')) + 1 < wrapAndElide(_valueText, _value->font(), width, 0).size();
  _value->setToolTip(cut ? _valueText : QString());
  _value->setAccessibleName(_valueText);
  _label->setAccessibleName(_labelText);
  setAccessibleName(_labelText + QLatin1Char(' ') + _valueText);
}

}  // namespace vorq
