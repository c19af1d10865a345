/*
 * Checks the application's look: conversion between RGB and an LCh colour space, the colour roles
 * derived from a seed colour and their contrast, the type scale, tinted icons, the bundled
 * licences and the style sheet. Tests that need embedded assets check assetsAvailable() and either
 * skip or fall back to weaker checks, so the suite also passes in builds without those assets. The
 * widget tests apply buildStyleSheet(Theme::colors()) to a parent widget, then inspect polished
 * fonts or grabbed pixels of its children.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <cmath>

#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "chart/widgets/scrollable_rpm_chart.h"
#include "look/embedded_font.h"
#include "ui/assets.h"
#include "ui/color_scheme.h"
#include "ui/icons.h"
#include "ui/style_sheet.h"
#include "ui/theme.h"

namespace vorq {
namespace {

// Shortest angular distance between two hues in degrees, wrapping at 360. For 350 and 10, the raw
// difference of 340 gives min(340, 20) = 20, so results always lie between 0 and 180.
double hueDistance(double a, double b) {
  const double difference = std::fmod(std::abs(a - b), 360.0);
  return std::min(difference, 360.0 - difference);
}

TEST(ColorSchemeTest, LchRoundTripsInGamutColours) {
  // Every colour here fits in 8-bit RGB, and the list includes the seed and background colours
  // used by the next test. A round trip through LCh may therefore differ by at most one step of
  // rounding per channel.
  for (const QColor color : {QColor(0x00, 0xA6, 0xA6), QColor(0x10, 0x16, 0x1C), QColor(0xFF, 0xFF, 0xFF),
                             QColor(0xB3, 0x26, 0x1E), QColor(0x12, 0x34, 0x56)}) {
    const QColor back = fromLch(toLch(color));
    EXPECT_LE(std::abs(back.red() - color.red()), 1) << color.name().toStdString();
    EXPECT_LE(std::abs(back.green() - color.green()), 1) << color.name().toStdString();
    EXPECT_LE(std::abs(back.blue() - color.blue()), 1) << color.name().toStdString();
  }
  // Out of gamut: lightness and hue survive, chroma gives way.
  const Lch wanted{50.0, 150.0, 190.0};
  // fromLch is expected to lower the chroma of this request to reach a colour it can produce.
  // Converting the result back measures what was kept.
  const Lch got = toLch(fromLch(wanted));
  EXPECT_NEAR(got.lightness, 50.0, 0.5);
  // Hue may drift by less than 2 degrees, measured with wrap-around so that 359 and 1 count as
  // close.
  EXPECT_LT(hueDistance(got.hue, 190.0), 2.0);
  EXPECT_LT(got.chroma, 150.0);
}

TEST(ColorSchemeTest, RolesKeepTheSeedHueAndReadableContrast) {
  const ColorScheme& colors = Theme::colors();
  // The seed hue is computed from the same colour rather than written as a number, so the check
  // follows any change in toLch.
  const double seedHue = toLch(QColor(0x00, 0xA6, 0xA6)).hue;
  // Each of the three container and primary roles must stay within 3 degrees of the seed hue.
  for (const QColor& role : {colors.primary, colors.primaryContainer, colors.secondaryContainer}) {
    EXPECT_LT(hueDistance(toLch(role).hue, seedHue), 3.0) << role.name().toStdString();
  }
  EXPECT_EQ(colors.background, QColor(0x10, 0x16, 0x1C));

  // atLeast is the minimum contrast ratio for that pairing: 4.5 for text on its container, 7.0 for
  // main text on window and card surfaces, and 3.0 for outlines and status colours.
  struct Pair {
    const char* name;
    QColor foreground;
    QColor background;
    double atLeast;
  };
  for (const Pair& pair : {
           Pair{"onPrimary/primary", colors.onPrimary, colors.primary, 4.5},
           Pair{"onPrimaryContainer/primaryContainer", colors.onPrimaryContainer, colors.primaryContainer, 4.5},
           Pair{"onSecondaryContainer/secondaryContainer", colors.onSecondaryContainer, colors.secondaryContainer, 4.5},
           Pair{"onSurface/background", colors.onSurface, colors.background, 7.0},
           Pair{"onSurface/card", colors.onSurface, colors.surfaceContainer, 7.0},
           Pair{"onSurfaceVariant/card", colors.onSurfaceVariant, colors.surfaceContainer, 4.5},
           Pair{"primary/card", colors.primary, colors.surfaceContainer, 4.5},
           Pair{"outline/card", colors.outline, colors.surfaceContainer, 3.0},
           Pair{"inverseOnSurface/inverseSurface", colors.inverseOnSurface, colors.inverseSurface, 7.0},
           Pair{"success/card", colors.success, colors.surfaceContainer, 3.0},
           Pair{"warning/card", colors.warning, colors.surfaceContainer, 3.0},
       }) {
    // The pair's name is streamed into the failure message, so a single failing role is
    // identifiable among the eleven pairs.
    EXPECT_GE(contrastRatio(pair.foreground, pair.background), pair.atLeast) << pair.name;
  }
  // Cards stand out from the window, and raised surfaces get lighter.
  EXPECT_GT(toLch(colors.surfaceContainer).lightness, toLch(colors.background).lightness);
  // The comparison is between the two raised surface levels, not against the card colour itself.
  EXPECT_GT(toLch(colors.surfaceContainerHighest).lightness, toLch(colors.surfaceContainerHigh).lightness);
}

TEST(ThemeTest, TypeScaleUsesTheEmbeddedFontWhenPresent) {
  const QFont headline = Theme::headlineSmall();
  EXPECT_EQ(headline.pixelSize(), 24);
  EXPECT_EQ(headline.weight(), QFont::DemiBold);
  EXPECT_EQ(Theme::labelMedium().pixelSize(), 12);
  EXPECT_EQ(Theme::labelMedium().weight(), QFont::Medium);
  // The sizes and weights above come from Theme alone and are checked in every build. Only the
  // family and the resolved weight below depend on the embedded font being loaded.
  if (!assetsAvailable()) GTEST_SKIP() << "built without embedded assets";
  // QFontInfo reports the font that was actually resolved, not the one requested, so a missing
  // family would fail here.
  EXPECT_EQ(QFontInfo(Theme::bodyMedium()).family(), QStringLiteral("Montserrat"));
  EXPECT_EQ(QFontInfo(Theme::labelLarge()).weight(), QFont::Medium);
}

TEST(IconsTest, EveryIconIsEmbeddedAndDrawnInItsTintAtTheDevicePixelRatio) {
  const QColor tint(0xFF, 0x40, 0x20);
  // Iterates every IconName from 0 through skipNext inclusive by casting the integer back to the
  // enum.
  for (int value = 0; value <= static_cast<int>(IconName::skipNext); ++value) {
    const auto name = static_cast<IconName>(value);
    SCOPED_TRACE(iconFileName(name).toStdString());
    const QIcon drawn = icon(name, tint);
    // Without embedded assets a standard icon stands in: never nothing.
    EXPECT_FALSE(drawn.isNull());
    // Without assets, only the non-null check above applies to each icon.
    if (!assetsAvailable()) continue;
    EXPECT_TRUE(QFile::exists(iconResourcePath(iconFileName(name))));
    // A 20x20 logical request at ratio 2.0 must come back as 40x40 device pixels that keep the
    // ratio.
    const QPixmap pixmap = drawn.pixmap(QSize(20, 20), 2.0);
    EXPECT_EQ(pixmap.size(), QSize(40, 40));
    EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), 2.0);
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        // Only fully opaque pixels are checked, because antialiased edges mix the tint with
        // transparency. The count of more than 20 such pixels below shows that a glyph was drawn
        // at all.
        if (pixel.alpha() < 255) continue;
        ++opaque;
        EXPECT_EQ(pixel.rgb(), tint.rgb()) << x << "," << y;
      }
    }
    EXPECT_GT(opaque, 20);
  }
}

TEST(IconsTest, DisabledAndCheckedStatesUseTheirOwnTints) {
  if (!assetsAvailable()) GTEST_SKIP() << "built without embedded assets";
  // The disabled tint is left default-initialised. The test then expects the disabled pixmap to
  // come out at reduced opacity rather than in a colour of its own.
  const QIcon play = icon(IconName::play, IconTints{.normal = Qt::white, .checked = Qt::green, .disabled = {}});
  const auto centre = [&play](QIcon::Mode mode, QIcon::State state) {
    // Samples point (10, 12) of a 24x24 pixmap, near the centre, where the test expects the glyph
    // to be opaque.
    return play.pixmap(QSize(24, 24), 1.0, mode, state).toImage().pixelColor(10, 12);
  };
  EXPECT_EQ(centre(QIcon::Normal, QIcon::Off), QColor(Qt::white));
  EXPECT_EQ(centre(QIcon::Normal, QIcon::On), QColor(Qt::green));
  // For the disabled state only the alpha is checked: 0.38, give or take 0.02.
  EXPECT_NEAR(centre(QIcon::Disabled, QIcon::Off).alphaF(), 0.38, 0.02);
}

TEST(AssetsTest, LicencesShipWithTheEmbeddedAssets) {
  // Without assets there must be no licence entries at all. With assets there are exactly three,
  // each a readable resource of more than 500 bytes.
  if (!assetsAvailable()) {
    EXPECT_TRUE(bundledLicences().isEmpty());
    return;
  }
  const QList<BundledLicence> licences = bundledLicences();
  ASSERT_EQ(licences.size(), 3);
  for (const BundledLicence& licence : licences) {
    QFile file(licence.resourcePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << licence.resourcePath.toStdString();
    EXPECT_GT(file.size(), 500);
  }
}

// Windows gives menus, tables, tooltips and a few more classes fonts of their own, and gives
// them again whenever its settings change; the application's font alone does not reach them.
TEST(StyleSheetTest, WidgetsWithAPlatformFontStillUseTheThemeFamily) {
  QWidget window;
  window.setStyleSheet(buildStyleSheet(Theme::colors()));
  const QFont platformFont(QStringLiteral("Courier New"), 9);
  auto* menuBar = new QMenuBar(&window);
  auto* menu = new QMenu(&window);
  auto* table = new QTableView(&window);
  // setFont applies the platform-like font first, and ensurePolished then runs the style sheet.
  // The check is that the sheet's family wins over the explicitly set one.
  for (QWidget* widget : std::initializer_list<QWidget*>{menuBar, menu, table}) {
    widget->setFont(platformFont);
    widget->ensurePolished();
    EXPECT_EQ(widget->font().family().toStdString(), themeFontFamily().toStdString())
        << widget->metaObject()->className();
  }
  // The sheet sets the pixel size too, so the 9-point font passed to setFont does not survive.
  EXPECT_EQ(menuBar->font().pixelSize(), 13) << "the sheet's size stays";
}

// While zoomed, the chart's scroll bar shows the track along its whole length, not only the
// thumb, so the user sees how much of the flight lies to either side.
TEST(StyleSheetTest, ZoomedChartScrollBarDrawsItsTrackAndThumb) {
  const ColorScheme& colors = Theme::colors();
  ScrollableRpmChart chart;
  chart.setStyleSheet(buildStyleSheet(colors));
  chart.resize(800, 400);
  chart.show();
  // Zooming in twice makes the chart wider than its view, which is what makes the horizontal
  // scroll bar appear.
  QTest::mouseClick(chart.findChild<QToolButton*>(QStringLiteral("rpm-zoom-in")), Qt::LeftButton);
  QTest::mouseClick(chart.findChild<QToolButton*>(QStringLiteral("rpm-zoom-in")), Qt::LeftButton);
  QScrollBar* bar = chart.findChild<QScrollArea*>(QStringLiteral("rpm-horizontal-scroll"))->horizontalScrollBar();
  // The bar appears only after layout, so qWaitFor polls until it is visible and has a range to
  // scroll.
  ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->isVisible() && bar->maximum() > 0; }));
  // A value of 0 puts the thumb at the left end, which fixes where the track-only pixels are
  // sampled.
  bar->setValue(0);
  const QImage grab = bar->grab().toImage();
  const int middle = grab.height() / 2;
  // The thumb sits at the left end; right of it, only the track.
  // Compared as 8-bit colours, which is what the screen gets.
  EXPECT_EQ(QColor(grab.pixel(grab.width() / 2, middle)).name(), colors.surfaceContainerHighest.name());
  // Eight pixels in from the right edge is still track, showing that the track spans the whole
  // length.
  EXPECT_EQ(QColor(grab.pixel(grab.width() - 8, middle)).name(), colors.surfaceContainerHighest.name());
  // x = 12 falls inside the thumb at the left end, which is drawn in the outline colour.
  EXPECT_EQ(QColor(grab.pixel(12, middle)).name(), colors.outline.name());
}

}  // namespace
}  // namespace vorq
