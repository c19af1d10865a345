/*
 * Builds the dark theme and installs it on the application. The colour scheme is generated once
 * and shared by every caller. Each font is derived from the application font that is current at
 * the time of the call. The palette maps scheme roles onto Qt colour roles. applyTheme() sets the
 * style, then the palette, then the font, then the style sheet, so any Theme font requested after
 * it starts from the 14 px base that applyThemeFont() installs.
 */
#include "ui/theme.h"

#include <QApplication>
#include <QStyleFactory>

#include "look/embedded_font.h"
#include "ui/style_sheet.h"

namespace vorq {
// A function-local static, so the scheme is generated on the first call only, and every later call
// returns a reference to the same object.
const ColorScheme& Theme::colors() {
  static const ColorScheme scheme = generateDarkScheme(QColor::fromRgb(kSeed), QColor::fromRgb(kWindowBackground));
  return scheme;
}

// Starts from a copy of the current application font, so the family is whatever applyThemeFont()
// set. Italic is cleared in case that base font is italic. For example, font(22, QFont::Bold)
// gives the theme family at 22 logical pixels, bold.
QFont Theme::font(int pixelSize, QFont::Weight weight) {
  QFont result = QGuiApplication::font();
  result.setPixelSize(pixelSize);
  result.setWeight(weight);
  result.setItalic(false);
  return result;
}

// Each step of the type scale below is a fixed call to font() with the size and weight listed in
// the header. Changing a number here changes that style on every screen that asks for it.
QFont Theme::headlineSmall() {
  return font(24, QFont::DemiBold);
}
QFont Theme::titleLarge() {
  return font(20, QFont::DemiBold);
}
QFont Theme::titleMedium() {
  return font(16, QFont::DemiBold);
}
QFont Theme::titleSmall() {
  return font(15, QFont::Medium);
}
QFont Theme::bodyLarge() {
  return font(15, QFont::Normal);
}
QFont Theme::bodyMedium() {
  return font(14, QFont::Normal);
}
QFont Theme::bodySmall() {
  return font(12, QFont::Normal);
}
QFont Theme::labelLarge() {
  return font(13, QFont::Medium);
}
QFont Theme::labelMedium() {
  return font(12, QFont::Medium);
}

// Every role is first set for all colour groups at once. The Disabled roles are overridden only
// afterwards, because setting QPalette::All after them would overwrite the disabled colours.
QPalette Theme::palette(const ColorScheme& colors) {
  QPalette result;
  const auto set = [&result](QPalette::ColorRole role, const QColor& color) {
    result.setColor(QPalette::All, role, color);
  };
  set(QPalette::Window, colors.background);
  set(QPalette::WindowText, colors.onSurface);
  set(QPalette::Base, colors.surfaceContainerLow);
  set(QPalette::AlternateBase, colors.surfaceContainer);
  set(QPalette::Text, colors.onSurface);
  set(QPalette::PlaceholderText, colors.onSurfaceVariant);
  set(QPalette::Button, colors.surfaceContainerHigh);
  set(QPalette::ButtonText, colors.onSurface);
  set(QPalette::BrightText, colors.error);
  set(QPalette::Light, colors.surfaceContainerHighest);
  set(QPalette::Midlight, colors.surfaceContainerHigh);
  set(QPalette::Mid, colors.outlineVariant);
  set(QPalette::Dark, colors.surfaceContainerLowest);
  set(QPalette::Shadow, Qt::black);
  set(QPalette::Highlight, colors.primary);
  set(QPalette::HighlightedText, colors.onPrimary);
  set(QPalette::Link, colors.primary);
  set(QPalette::LinkVisited, colors.secondary);
  set(QPalette::ToolTipBase, colors.inverseSurface);
  set(QPalette::ToolTipText, colors.inverseOnSurface);
  // Disabled text is on-surface at 38 %, made opaque over the window so every style draws it.
  const QColor disabledText = overlay(colors.background, colors.onSurface, 0.38);
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText}) {
    result.setColor(QPalette::Disabled, role, disabledText);
  }
  // Disabled buttons and disabled selections use on-surface at 12 % over the background, a much
  // fainter mix than the 38 % used for disabled text.
  result.setColor(QPalette::Disabled, QPalette::Button, overlay(colors.background, colors.onSurface, 0.12));
  result.setColor(QPalette::Disabled, QPalette::Highlight, overlay(colors.background, colors.onSurface, 0.12));
  return result;
}

// If the style factory cannot create Fusion, the platform's current style stays and the rest of
// the theme is still applied. The return value is whatever applyThemeFont() reports.
bool applyTheme(QApplication& application) {
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
  QApplication::setPalette(Theme::palette(Theme::colors()));
  const bool montserrat = applyThemeFont();
  application.setStyleSheet(buildStyleSheet(Theme::colors()));
  return montserrat;
}

// The family from themeFontFamily() is set whether or not registration succeeded. The returned
// flag is the result of registerEmbeddedFont(). The 14 px normal base set here is what every Theme
// font helper later copies.
bool applyThemeFont() {
  const bool montserrat = registerEmbeddedFont();
  QFont base = QGuiApplication::font();
  base.setFamily(themeFontFamily());
  base.setPixelSize(14);
  base.setWeight(QFont::Normal);
  QGuiApplication::setFont(base);
  return montserrat;
}

}  // namespace vorq
