/*
 * Paints one line of text, elided to the current width, in the palette's foreground colour. The
 * height is fixed to the font's height and fixed again on a font change. A text change only
 * updates the accessible name and repaints.
 */
#include "ui/widgets/one_line_text.h"

#include <QEvent>
#include <QPainter>

namespace vorq {

OneLineText::OneLineText(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(fontMetrics().height());
}

void OneLineText::setText(const QString& text) {
  // Identical text skips both the accessible-name update and the repaint.
  if (text == _text) return;
  _text = text;
  setAccessibleName(text);
  update();
}

QSize OneLineText::sizeHint() const {
  return {fontMetrics().horizontalAdvance(_text), fontMetrics().height()};
}

QSize OneLineText::minimumSizeHint() const {
  // A zero minimum width lets the layout shrink the line freely; displayedText then elides to
  // whatever width is left.
  return {0, fontMetrics().height()};
}

QString OneLineText::displayedText() const {
  return fontMetrics().elidedText(_text, Qt::ElideRight, width());
}

void OneLineText::changeEvent(QEvent* event) {
  // A new font (set by the screen or through the style) changes the line's height.
  if (event->type() == QEvent::FontChange) setFixedHeight(fontMetrics().height());
  QWidget::changeEvent(event);
}

void OneLineText::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, displayedText());
}

}  // namespace vorq
