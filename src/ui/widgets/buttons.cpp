/*
 * Creates push and tool buttons styled through dynamic properties, with the kind name stored in
 * vorqButton and the icon name in vorqIconName. An icon's tint depends on the kind, so the icon
 * name is kept for setButtonKind to rebuild the icon in the new tint before restyling.
 */
#include "ui/widgets/buttons.h"

#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "ui/theme.h"

namespace vorq {
namespace {

const char* const kKindProperty = "vorqButton";
const char* const kIconProperty = "vorqIconName";

QString kindName(ButtonKind kind) {
  switch (kind) {
    case ButtonKind::outlined: return QStringLiteral("outlined");
    case ButtonKind::filled: return QStringLiteral("filled");
    case ButtonKind::tonal: return QStringLiteral("tonal");
    case ButtonKind::text: return QStringLiteral("text");
  }
  return {};
}

// Filled buttons draw their content in onPrimary and tonal ones in onSecondaryContainer; outlined,
// text and any unknown kind use primary.
QColor contentColor(const QString& kind) {
  const ColorScheme& colors = Theme::colors();
  if (kind == kindName(ButtonKind::filled)) return colors.onPrimary;
  if (kind == kindName(ButtonKind::tonal)) return colors.onSecondaryContainer;
  return colors.primary;
}

// Unpolishing then polishing makes the style re-read the widget, so a style rule keyed on a
// changed property takes effect at once.
void repolish(QWidget* widget) {
  widget->style()->unpolish(widget);
  widget->style()->polish(widget);
  widget->update();
}

}  // namespace

QPushButton* makeButton(const QString& text, ButtonKind kind, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setProperty(kKindProperty, kindName(kind));
  button->setMinimumHeight(Theme::kButtonMinHeight);
  // Without this, a focused button could become a dialog's default and take the Enter key.
  button->setAutoDefault(false);
  return button;
}

void setButtonKind(QPushButton* button, ButtonKind kind) {
  button->setProperty(kKindProperty, kindName(kind));
  const QVariant iconName = button->property(kIconProperty);
  // Only a button given an icon through setButtonIcon carries this property.
  if (iconName.isValid()) setButtonIcon(button, static_cast<IconName>(iconName.toInt()));
  repolish(button);
}

void setButtonIcon(QPushButton* button, IconName name) {
  button->setProperty(kIconProperty, static_cast<int>(name));
  const QColor tint = contentColor(button->property(kKindProperty).toString());
  const QColor disabled = Theme::colors().disabledContent;
  button->setIcon(icon(name, IconTints{.normal = tint, .checked = tint, .disabled = disabled}));
  button->setIconSize(QSize(18, 18));
}

QToolButton* makeIconButton(IconName name, const QString& toolTip, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setProperty("vorqIconButton", true);
  button->setIcon(icon(name, IconTints{.normal = Theme::colors().onSurfaceVariant,
                                       .checked = Theme::colors().primary,
                                       .disabled = Theme::colors().disabledContent}));
  button->setIconSize(QSize(Theme::kIconSize, Theme::kIconSize));
  button->setFixedSize(Theme::kIconButtonSize, Theme::kIconButtonSize);
  button->setToolTip(toolTip);
  // The button shows only an icon, so its tooltip doubles as its accessible name.
  button->setAccessibleName(toolTip);
  button->setFocusPolicy(Qt::StrongFocus);
  return button;
}

}  // namespace vorq
