#pragma once

#include <QColor>

// The colours of the dark theme, generated from one seed colour the way tonal colour systems do
// it: the seed's hue and chroma give a few tonal palettes (primary, secondary, neutral, neutral
// variant, error), and every role takes a fixed tone (CIE L*) from one of them. Because each role
// is a lightness, contrast between a role and its "on" colour holds for any seed.

namespace vorq {

// A colour in CIE LCh(ab): lightness 0..100 (the "tone"), chroma, hue in degrees.
struct Lch {
  double lightness = 0.0;
  double chroma = 0.0;
  double hue = 0.0;
};

[[nodiscard]] Lch toLch(const QColor& color);
// The sRGB colour of that tone; when the chroma is out of gamut it is reduced until it fits,
// keeping lightness and hue.
[[nodiscard]] QColor fromLch(const Lch& lch);

// `layer` laid over `base` at `opacity` (0..1): how hover and pressed state layers are made.
[[nodiscard]] QColor overlay(const QColor& base, const QColor& layer, double opacity);
// The colour with its alpha set to `opacity` (0..1).
[[nodiscard]] QColor withOpacity(const QColor& color, double opacity);
// WCAG contrast ratio of two opaque colours (1 to 21).
[[nodiscard]] double contrastRatio(const QColor& a, const QColor& b);

struct ColorScheme {
  QColor primary;
  QColor onPrimary;
  QColor primaryContainer;
  QColor onPrimaryContainer;
  QColor secondary;
  QColor onSecondary;
  QColor secondaryContainer;
  QColor onSecondaryContainer;
  QColor error;
  QColor onError;
  QColor errorContainer;
  QColor onErrorContainer;
  // Status colours: a running link (green) and a stopped one (orange).
  QColor success;
  QColor warning;

  QColor background;  // the window
  QColor surfaceContainerLowest;
  QColor surfaceContainerLow;
  QColor surfaceContainer;  // cards
  QColor surfaceContainerHigh;
  QColor surfaceContainerHighest;  // inputs, menus
  QColor onSurface;
  QColor onSurfaceVariant;
  QColor outline;
  QColor outlineVariant;
  QColor inverseSurface;
  QColor inverseOnSurface;

  // Disabled controls: content and container drawn as translucent on-surface, so they read as
  // disabled over any surface they sit on.
  QColor disabledContent;
  QColor disabledContainer;
};

// The dark scheme for a seed colour and an opaque window background.
[[nodiscard]] ColorScheme generateDarkScheme(const QColor& seed, const QColor& background);

}  // namespace vorq
