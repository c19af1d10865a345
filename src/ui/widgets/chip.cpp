/*
 * Lays out an 18-pixel IconLabel beside a QLabel in a fixed-size row. The icon is tinted with the
 * theme's primary colour each time it is set, and the accessible name follows the text.
 */
#include "ui/widgets/chip.h"

#include <QHBoxLayout>
#include <QLabel>

#include "ui/theme.h"
#include "ui/widgets/icon_label.h"

namespace vorq {

Chip::Chip(IconName iconName, const QString& text, QWidget* parent)
    : QFrame(parent), _iconName(iconName), _icon(new IconLabel(18, this)), _label(new QLabel(text, this)) {
  setAttribute(Qt::WA_StyledBackground, true);
  _icon->setIcon(icon(iconName, Theme::colors().primary));
  _label->setObjectName(QStringLiteral("chip-text"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 5, 12, 5);
  row->setSpacing(6);
  row->addWidget(_icon);
  row->addWidget(_label);
  // A fixed policy keeps the chip at its size hint, so no layout stretches the badge.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAccessibleName(text);
}

void Chip::setIconName(IconName iconName) {
  // The same name skips rebuilding the tinted icon.
  if (iconName == _iconName) return;
  _iconName = iconName;
  _icon->setIcon(icon(iconName, Theme::colors().primary));
}

void Chip::setText(const QString& text) {
  _label->setText(text);
  setAccessibleName(text);
}

QString Chip::text() const {
  return _label->text();
}

}  // namespace vorq
