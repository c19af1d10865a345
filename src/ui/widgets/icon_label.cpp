/*
 * Keeps a QIcon and a square size, fixes the widget to that size, and paints the icon centred in
 * its rect in Normal or Disabled mode, repainting after each icon or size change.
 */
#include "ui/widgets/icon_label.h"

#include <QPainter>

namespace vorq {

IconLabel::IconLabel(int size, QWidget* parent) : IconLabel(QIcon(), size, parent) {}

IconLabel::IconLabel(const QIcon& icon, int size, QWidget* parent) : QWidget(parent), _icon(icon), _size(size) {
  setFixedSize(_size, _size);
}

void IconLabel::setIcon(const QIcon& icon) {
  _icon = icon;
  update();
}

void IconLabel::setIconSize(int size) {
  _size = size;
  setFixedSize(_size, _size);
  // Tells the layout that the size hint has changed.
  updateGeometry();
  update();
}

QSize IconLabel::sizeHint() const {
  return {_size, _size};
}

void IconLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  _icon.paint(&painter, rect(), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

}  // namespace vorq
