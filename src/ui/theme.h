#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

#include "ui/color_scheme.h"

class QApplication;

// The station's look: a dark tonal colour scheme generated from the brand's teal seed, the
// Montserrat type scale, and the sizes the screens share. applyTheme() installs it on the
// application once at start-up; screens then read colours and fonts from here.

namespace vorq {

class Theme {
 public:
  static constexpr QRgb kSeed = 0xFF00A6A6;
  static constexpr QRgb kWindowBackground = 0xFF10161C;

  static constexpr int kHeaderBarHeight = 52;
  static constexpr int kButtonMinHeight = 34;
  static constexpr int kIconButtonSize = 36;
  static constexpr int kIconSize = 20;
  static constexpr int kCardRadius = 12;
  static constexpr int kCardPadding = 16;

  // The scheme generated from kSeed over kWindowBackground; computed once, never changes.
  [[nodiscard]] static const ColorScheme& colors();

  // The type scale, in logical pixels and weights, over the application's font family
  // (Montserrat once applyTheme() has run and the font is embedded).
  [[nodiscard]] static QFont headlineSmall();  // 24 / 600
  [[nodiscard]] static QFont titleLarge();     // 20 / 600, dialog titles
  [[nodiscard]] static QFont titleMedium();    // 16 / 600
  [[nodiscard]] static QFont titleSmall();     // 15 / 500
  [[nodiscard]] static QFont bodyLarge();      // 15 / 400
  [[nodiscard]] static QFont bodyMedium();     // 14 / 400, dialog text
  [[nodiscard]] static QFont bodySmall();      // 12 / 400, the screens' "small type"
  [[nodiscard]] static QFont labelLarge();     // 13 / 500
  [[nodiscard]] static QFont labelMedium();    // 12 / 500
  // Any other size the screens state ("22, bold"), in the same family.
  [[nodiscard]] static QFont font(int pixelSize, QFont::Weight weight);

  [[nodiscard]] static QPalette palette(const ColorScheme& colors);
};

// Installs the theme: the Fusion style (the same look on every platform), the palette, the
// theme font below and the application style sheet. Returns whether Montserrat is in use.
bool applyTheme(QApplication& application);

// Only the theme's font, for programs that draw what the window draws without showing widgets
// (the chart's labels follow the application font): the embedded Montserrat at 14 px, or the
// platform's default font at that size when it is not embedded. Returns whether Montserrat is
// in use.
bool applyThemeFont();

}  // namespace vorq
