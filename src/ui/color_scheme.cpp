/*
 * Converts between sRGB and CIE LCh under the D65 white point and builds the dark scheme from
 * these conversions. toLch goes from sRGB to linear, then XYZ, then Lab, then polar form. fromLch
 * runs that path backwards, and when the result falls outside sRGB it bisects the chroma down
 * while keeping lightness and hue. generateDarkScheme turns the seed into tonal palettes and asks
 * each one for a fixed tone per role. overlay, withOpacity and contrastRatio work on finished
 * QColors.
 */
#include "ui/color_scheme.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorq {
namespace {

// D65 reference white.
constexpr double kWhiteX = 0.95047;
constexpr double kWhiteY = 1.0;
constexpr double kWhiteZ = 1.08883;
// Lab's switch point: labF uses a cube root above kDelta cubed (about 0.008856) and a straight
// line below it, while labFInverse switches at kDelta itself.
constexpr double kDelta = 6.0 / 29.0;

double toLinear(double channel) {
  // The sRGB transfer curve, linear near black and a 2.4 power elsewhere; fromLinear is its
  // inverse.
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double fromLinear(double channel) {
  return channel <= 0.0031308 ? channel * 12.92 : 1.055 * std::pow(channel, 1.0 / 2.4) - 0.055;
}

double labF(double t) {
  return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3.0 * kDelta * kDelta) + 4.0 / 29.0;
}

double labFInverse(double t) {
  return t > kDelta ? t * t * t : 3.0 * kDelta * kDelta * (t - 4.0 / 29.0);
}

double relativeLuminance(const QColor& color) {
  // Uses the Y row of the sRGB-to-XYZ matrix, the same weights as toLch, so channels in 0..1 give
  // a luminance in 0..1.
  return 0.2126729 * toLinear(color.redF()) + 0.7151522 * toLinear(color.greenF()) +
         0.0721750 * toLinear(color.blueF());
}

struct LinearRgb {
  double red;
  double green;
  double blue;

  [[nodiscard]] bool inGamut() const {
    constexpr double kTolerance = 1e-9;
    // The tolerance keeps rounding noise at a channel's edge from counting as out of gamut.
    return std::min({red, green, blue}) >= -kTolerance && std::max({red, green, blue}) <= 1.0 + kTolerance;
  }
};

LinearRgb linearFromLch(const Lch& lch) {
  const double radians = lch.hue * std::numbers::pi / 180.0;
  const double a = lch.chroma * std::cos(radians);
  const double b = lch.chroma * std::sin(radians);
  const double fy = (lch.lightness + 16.0) / 116.0;
  const double x = kWhiteX * labFInverse(fy + a / 500.0);
  const double y = kWhiteY * labFInverse(fy);
  const double z = kWhiteZ * labFInverse(fy - b / 200.0);
  // XYZ to linear sRGB; channels land below 0 or above 1 for colours sRGB cannot show.
  return {3.2404542 * x - 1.5371385 * y - 0.4985314 * z, -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
          0.0556434 * x - 0.2040259 * y + 1.0572252 * z};
}

// A palette keeps hue and chroma; a role picks a tone from it.
struct TonalPalette {
  double hue;
  double chroma;

  [[nodiscard]] QColor tone(double lightness) const { return fromLch({lightness, chroma, hue}); }
};

}  // namespace

Lch toLch(const QColor& color) {
  const double red = toLinear(color.redF());
  const double green = toLinear(color.greenF());
  const double blue = toLinear(color.blueF());
  const double x = 0.4124564 * red + 0.3575761 * green + 0.1804375 * blue;
  const double y = 0.2126729 * red + 0.7151522 * green + 0.0721750 * blue;
  const double z = 0.0193339 * red + 0.1191920 * green + 0.9503041 * blue;
  const double fx = labF(x / kWhiteX);
  const double fy = labF(y / kWhiteY);
  const double fz = labF(z / kWhiteZ);
  const double a = 500.0 * (fx - fy);
  const double b = 200.0 * (fy - fz);
  double hue = std::atan2(b, a) * 180.0 / std::numbers::pi;
  // atan2 gives -180..180 degrees, and this shifts the hue into 0..360.
  if (hue < 0.0) hue += 360.0;
  return {116.0 * fy - 16.0, std::hypot(a, b), hue};
}

QColor fromLch(const Lch& lch) {
  // Lightness is held to 0..100 and negative chroma is raised to 0; the hue is used as given.
  const Lch clamped{std::clamp(lch.lightness, 0.0, 100.0), std::max(lch.chroma, 0.0), lch.hue};
  LinearRgb rgb = linearFromLch(clamped);
  if (!rgb.inGamut()) {
    // Bisect the largest chroma that fits; lightness and hue are what the roles rely on.
    double inside = 0.0;
    double outside = clamped.chroma;
    // 24 halvings narrow the interval to chroma / 2^24, for example under 0.00001 for a chroma of
    // 100.
    for (int step = 0; step < 24; ++step) {
      const double middle = (inside + outside) / 2.0;
      if (linearFromLch({clamped.lightness, middle, clamped.hue}).inGamut()) {
        inside = middle;
      } else {
        outside = middle;
      }
    }
    // inside is the largest chroma found in gamut, starting from 0.
    rgb = linearFromLch({clamped.lightness, inside, clamped.hue});
  }
  // Clamping before and after the transfer curve keeps each channel in 0..1 for fromRgbF.
  const auto channel = [](double linear) { return std::clamp(fromLinear(std::clamp(linear, 0.0, 1.0)), 0.0, 1.0); };
  return QColor::fromRgbF(static_cast<float>(channel(rgb.red)), static_cast<float>(channel(rgb.green)),
                          static_cast<float>(channel(rgb.blue)));
}

QColor overlay(const QColor& base, const QColor& layer, double opacity) {
  const auto mix = [opacity](float under, float over) {
    // Straight interpolation of the encoded channels: base 0.2 under layer 1.0 at opacity 0.08
    // gives 0.264. The alpha stays the base's.
    return static_cast<float>(static_cast<double>(under) + static_cast<double>(over - under) * opacity);
  };
  return QColor::fromRgbF(mix(base.redF(), layer.redF()), mix(base.greenF(), layer.greenF()),
                          mix(base.blueF(), layer.blueF()), base.alphaF());
}

QColor withOpacity(const QColor& color, double opacity) {
  QColor result = color;
  result.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
  return result;
}

double contrastRatio(const QColor& a, const QColor& b) {
  const double first = relativeLuminance(a) + 0.05;
  const double second = relativeLuminance(b) + 0.05;
  // Each luminance is offset by 0.05 and the larger is divided by the smaller, so white on black
  // gives 1.05 / 0.05 = 21.
  return std::max(first, second) / std::min(first, second);
}

ColorScheme generateDarkScheme(const QColor& seed, const QColor& background) {
  const Lch source = toLch(seed);
  // A greyish seed would give a washed-out accent; a minimum chroma keeps the accent an accent.
  const TonalPalette primary{source.hue, std::max(source.chroma, 36.0)};
  // Secondary gets a third of primary's chroma, so 36 gives 12.
  const TonalPalette secondary{source.hue, primary.chroma / 3.0};
  const TonalPalette neutral{source.hue, 4.0};
  const TonalPalette neutralVariant{source.hue, 8.0};
  // Errors and status colours keep their conventional hues whatever the seed.
  const Lch errorReference = toLch(QColor(0xB3, 0x26, 0x1E));
  // The error hue and chroma come from a fixed red, not from the seed.
  const TonalPalette error{errorReference.hue, errorReference.chroma};
  const TonalPalette green{140.0, 60.0};
  const TonalPalette orange{62.0, 70.0};

  ColorScheme scheme;
  scheme.primary = primary.tone(80);
  scheme.onPrimary = primary.tone(20);
  scheme.primaryContainer = primary.tone(30);
  scheme.onPrimaryContainer = primary.tone(90);
  scheme.secondary = secondary.tone(80);
  scheme.onSecondary = secondary.tone(20);
  scheme.secondaryContainer = secondary.tone(30);
  scheme.onSecondaryContainer = secondary.tone(90);
  scheme.error = error.tone(80);
  scheme.onError = error.tone(20);
  scheme.errorContainer = error.tone(30);
  scheme.onErrorContainer = error.tone(90);
  scheme.success = green.tone(75);
  scheme.warning = orange.tone(72);

  scheme.background = background;
  scheme.surfaceContainerLowest = neutral.tone(4);
  scheme.surfaceContainerLow = neutral.tone(10);
  scheme.surfaceContainer = neutral.tone(12);
  scheme.surfaceContainerHigh = neutral.tone(17);
  scheme.surfaceContainerHighest = neutral.tone(22);
  scheme.onSurface = neutral.tone(90);
  scheme.onSurfaceVariant = neutralVariant.tone(80);
  scheme.outline = neutralVariant.tone(60);
  scheme.outlineVariant = neutralVariant.tone(30);
  scheme.inverseSurface = neutral.tone(90);
  scheme.inverseOnSurface = neutral.tone(20);

  scheme.disabledContent = withOpacity(scheme.onSurface, 0.38);
  scheme.disabledContainer = withOpacity(scheme.onSurface, 0.12);
  return scheme;
}

}  // namespace vorq
