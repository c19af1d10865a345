#pragma once

#include <QString>

#include "ui/color_scheme.h"

// The one application style sheet of the dark theme. Widgets opt into a look through their
// class (Card, Chip, SegmentedControl) or a dynamic property, never through per-widget sheets,
// so the whole look is in one place:
//   QPushButton                         outlined button (the default)
//   QPushButton[vorqButton="filled"]    filled (emphasised) button
//   QPushButton[vorqButton="tonal"]     tonal button
//   QPushButton[vorqButton="text"]      text button
//   QToolButton[vorqIconButton="true"]  36 x 36 round icon button
//   QLabel[vorqText="variant"]          secondary text colour

namespace vorq {

[[nodiscard]] QString buildStyleSheet(const ColorScheme& colors);

}  // namespace vorq
