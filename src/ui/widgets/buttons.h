#pragma once

#include <QString>

#include "ui/icons.h"

class QPushButton;
class QToolButton;
class QWidget;

// Buttons in the theme's four emphasis levels, and the 36 x 36 icon button. The look comes from
// the application style sheet; these helpers set the property it keys on, the minimum height
// and an icon tinted for the button's colours.

namespace vorq {

enum class ButtonKind {
  outlined,  // the default: medium emphasis
  filled,    // the main action of a group
  tonal,     // a selected or secondary main action
  text,      // the lowest emphasis, dialogs' dismissive action
};

[[nodiscard]] QPushButton* makeButton(const QString& text, ButtonKind kind, QWidget* parent = nullptr);
// Changes the emphasis of an existing button (re-polishes it, keeps an icon set by name in step).
void setButtonKind(QPushButton* button, ButtonKind kind);
// Sets the button's icon, tinted for its kind.
void setButtonIcon(QPushButton* button, IconName name);

// An icon-only button, 36 x 36. The tool tip doubles as its accessible name, since there is no
// visible text for a screen reader to read.
[[nodiscard]] QToolButton* makeIconButton(IconName name, const QString& toolTip, QWidget* parent = nullptr);

}  // namespace vorq
