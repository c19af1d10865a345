/*
 * Builds the application's Qt style sheet from one colour scheme by filling a fixed template. The
 * template names colour roles between @ signs; buildStyleSheet derives the roles from the scheme,
 * including a darker accent for the inverse surface and hover and pressed shades made from two
 * state-layer opacities. It then replaces every placeholder with its CSS colour text and finally
 * puts in the theme's font family. Widgets pick variants through dynamic properties such as
 * vorqButton, vorqIconButton, segment and vorqText, or through object names. The vorq--Name
 * selectors match classes in the vorq namespace, Qt style sheets writing "::" as "--".
 */
#include "ui/style_sheet.h"

#include <QList>
#include <utility>

#include "look/embedded_font.h"

namespace vorq {
namespace {

// Material state layers: the content colour laid over the container at these opacities.
constexpr double kHoverLayer = 0.08;
// Each pressed role is built like the hover role of the same name, only with this stronger layer,
// so pressing a control shows one step more of its content colour than hovering: 0.12 against
// 0.08.
constexpr double kPressedLayer = 0.12;

// Turns a colour into text a Qt style sheet accepts: an opaque colour as its six-digit hex name,
// any other as an rgba() with integer channels and the alpha as a fraction.
QString css(const QColor& color) {
  // Only full alpha takes the short form; even alpha 254 goes the rgba way, since a hex name would
  // drop the transparency.
  if (color.alpha() == 255) return color.name(QColor::HexRgb);
  // The alpha is written with two decimals: alpha 20 of 255 gives about 0.0784 and is written
  // 0.08, and red at alpha 128 becomes "rgba(255, 0, 0, 0.50)". The red, green and blue channels
  // stay integers from 0 to 255.
  return QStringLiteral("rgba(%1, %2, %3, %4)")
      .arg(color.red())
      .arg(color.green())
      .arg(color.blue())
      .arg(QString::number(color.alphaF(), 'f', 2));
}

// Written with @role@ placeholders so the sheet reads like a sheet; filled in below.
constexpr auto kTemplate = R"css(
QMainWindow, QDialog { background: @background@; }
/* Windows gives these classes fonts of its own (Segoe UI; a serif under Wine) and gives them
   again whenever its settings change; the theme's family is set where nothing resets it. */
QMenuBar, QMenu, QToolTip, QStatusBar, QMessageBox, QAbstractItemView, QHeaderView {
  font-family: "@fontFamily@";
}
QToolTip {
  background: @inverseSurface@; color: @inverseOnSurface@; border: none; padding: 4px 8px;
  font-size: 12px;
}
QLabel[vorqText="variant"] { color: @onSurfaceVariant@; }
QLabel:disabled { color: @disabledContent@; }

/* Menu bar: flat, square, aligned to the start edge. */
QMenuBar {
  background: @background@; border: none; border-bottom: 1px solid @outlineVariant@;
  padding: 0; font-size: 13px; font-weight: 500;
}
QMenuBar::item { background: transparent; color: @onSurface@; padding: 8px 12px; border-radius: 0; }
QMenuBar::item:selected { background: @surfaceContainerHigh@; }
QMenuBar::item:pressed { background: @surfaceContainerHighest@; }
QMenu {
  background: @surfaceContainer@; border: 1px solid @outlineVariant@; padding: 4px 0;
  font-size: 13px; font-weight: 500;
}
QMenu::item { color: @onSurface@; padding: 8px 24px 8px 16px; min-height: 18px; }
QMenu::item:selected { background: @surfaceContainerHighest@; }
QMenu::item:disabled { color: @disabledContent@; background: transparent; }
QMenu::separator { height: 1px; background: @outlineVariant@; margin: 4px 0; }

/* Buttons: compact, pill-shaped, 13 px medium text. The default is outlined. */
QPushButton {
  min-height: 32px; padding: 0 16px; border-radius: 17px;
  border: 1px solid @outline@; background: transparent; color: @primary@;
  font-size: 13px; font-weight: 500; outline: none;
}
QPushButton:hover { background: @primaryHover@; }
QPushButton:pressed { background: @primaryPressed@; }
QPushButton:focus { border-color: @primary@; }
QPushButton:disabled { border-color: @disabledContainer@; color: @disabledContent@; background: transparent; }
QPushButton[vorqButton="filled"] {
  border: 2px solid transparent; background: @primary@; color: @onPrimary@; min-height: 30px;
}
QPushButton[vorqButton="filled"]:hover { background: @filledHover@; }
QPushButton[vorqButton="filled"]:pressed { background: @filledPressed@; }
QPushButton[vorqButton="filled"]:focus { border-color: @onPrimaryContainer@; }
QPushButton[vorqButton="filled"]:disabled { background: @disabledContainer@; color: @disabledContent@; }
QPushButton[vorqButton="tonal"] {
  border: 2px solid transparent; background: @secondaryContainer@; color: @onSecondaryContainer@;
  min-height: 30px;
}
QPushButton[vorqButton="tonal"]:hover { background: @tonalHover@; }
QPushButton[vorqButton="tonal"]:pressed { background: @tonalPressed@; }
QPushButton[vorqButton="tonal"]:focus { border-color: @primary@; }
QPushButton[vorqButton="tonal"]:disabled { background: @disabledContainer@; color: @disabledContent@; }
QPushButton[vorqButton="text"] {
  border: 2px solid transparent; background: transparent; padding: 0 12px; min-height: 30px;
}
QPushButton[vorqButton="text"]:hover { background: @primaryHover@; }
QPushButton[vorqButton="text"]:pressed { background: @primaryPressed@; }
QPushButton[vorqButton="text"]:focus { border-color: @primary@; }
QPushButton[vorqButton="text"]:disabled { color: @disabledContent@; background: transparent; }

/* Icon buttons: 36 x 36, round state layer, no frame. */
QToolButton[vorqIconButton="true"] {
  min-width: 36px; max-width: 36px; min-height: 36px; max-height: 36px;
  padding: 0; border: none; border-radius: 18px; background: transparent; outline: none;
}
QToolButton[vorqIconButton="true"]:hover { background: @surfaceHover@; }
QToolButton[vorqIconButton="true"]:pressed { background: @surfacePressed@; }
QToolButton[vorqIconButton="true"]:focus { border: 2px solid @primary@; }

/* Cards: rounded surface, no frame, no outer margin (a layout's spacing separates them). */
vorq--Card { background: @surfaceContainer@; border: none; border-radius: 12px; margin: 0; }

/* Chips: outlined, small radius. */
vorq--Chip {
  background: @surfaceContainerLow@; border: 1px solid @outlineVariant@; border-radius: 8px;
}
vorq--Chip QLabel { color: @onSurface@; font-size: 12px; font-weight: 600; }

/* Segmented controls: joined outlined segments, the selected one filled with the secondary
   container. The outer ends are rounded through the segment property. */
vorq--SegmentedControl QToolButton {
  min-height: 32px; padding: 0 14px; border: 1px solid @outline@; border-left: none;
  border-radius: 0; background: transparent; color: @onSurface@; font-size: 13px; font-weight: 500;
  outline: none;
}
vorq--SegmentedControl QToolButton[segment="first"] {
  border-left: 1px solid @outline@; border-top-left-radius: 17px; border-bottom-left-radius: 17px;
}
vorq--SegmentedControl QToolButton[segment="last"] {
  border-top-right-radius: 17px; border-bottom-right-radius: 17px;
}
vorq--SegmentedControl QToolButton[segment="only"] { border-left: 1px solid @outline@; border-radius: 17px; }
vorq--SegmentedControl QToolButton:hover { background: @surfaceHover@; }
vorq--SegmentedControl QToolButton:checked { background: @secondaryContainer@; color: @onSecondaryContainer@; }
vorq--SegmentedControl QToolButton:checked:hover { background: @tonalHover@; }
vorq--SegmentedControl QToolButton:focus { color: @primary@; }
vorq--SegmentedControl QToolButton:checked:focus { color: @onSecondaryContainer@; text-decoration: underline; }
vorq--SegmentedControl QToolButton:disabled { border-color: @disabledContainer@; color: @disabledContent@; }
vorq--SegmentedControl QToolButton:checked:disabled { background: @disabledContainer@; }

/* Drop-down lists and dense inputs. */
QComboBox {
  min-height: 32px; padding: 0 8px 0 12px; border: 1px solid @outline@; border-radius: 4px;
  background: transparent; color: @onSurface@; font-size: 13px;
}
QComboBox:hover { border-color: @onSurface@; }
QComboBox:focus { border: 2px solid @primary@; padding: 0 7px 0 11px; min-height: 30px; }
QComboBox:disabled { border-color: @disabledContainer@; color: @disabledContent@; }
QComboBox QAbstractItemView {
  background: @surfaceContainer@; border: 1px solid @outlineVariant@; color: @onSurface@;
  selection-background-color: @surfaceContainerHighest@; selection-color: @onSurface@; outline: none;
}
QLineEdit, QSpinBox, QDoubleSpinBox, QPlainTextEdit, QTextEdit {
  padding: 4px 8px; border: 1px solid @outline@; border-radius: 4px;
  background: transparent; color: @onSurface@; selection-background-color: @primaryContainer@;
  selection-color: @onPrimaryContainer@;
}
QLineEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, QPlainTextEdit:focus, QTextEdit:focus {
  border-color: @primary@;
}
QLineEdit:disabled, QSpinBox:disabled, QDoubleSpinBox:disabled {
  border-color: @disabledContainer@; color: @disabledContent@;
}

QDateEdit {
  min-height: 24px; padding: 2px 8px; border: 1px solid @outline@; border-radius: 4px;
  background: transparent; color: @onSurface@;
}
QDateEdit:focus { border-color: @primary@; }
QDateEdit:disabled { border-color: @disabledContainer@; color: @disabledContent@; }
QCheckBox { color: @onSurface@; font-size: 13px; spacing: 8px; }
QCheckBox:disabled { color: @disabledContent@; }

/* Tables and lists: flat rows on the card's surface, a quiet header, the selection in the
   secondary container like a selected segment. */
QTableView, QTreeView {
  background: @surfaceContainer@; alternate-background-color: @surfaceContainerLow@;
  border: none; color: @onSurface@; font-size: 13px; outline: none;
  selection-background-color: @secondaryContainer@; selection-color: @onSecondaryContainer@;
}
QTableView::item, QTreeView::item { padding: 0 8px; border: none; }
QHeaderView { background: @surfaceContainer@; border: none; }
QHeaderView::section {
  background: @surfaceContainer@; color: @onSurfaceVariant@; border: none;
  border-bottom: 1px solid @outlineVariant@; padding: 6px 8px; font-size: 12px; font-weight: 600;
}
QHeaderView::section:hover { background: @surfaceHover@; }

/* Progress: a thin track with the primary colour. */
vorq--LibraryScanBar QProgressBar { background: @surfaceContainerHighest@; border: none; border-radius: 2px; }
vorq--LibraryScanBar QProgressBar::chunk { background: @primary@; border-radius: 2px; }

/* Thin scroll bars that stay out of the way on dark surfaces. */
QScrollArea { background: transparent; border: none; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 0; }
QScrollBar::handle { background: @outlineVariant@; border-radius: 4px; margin: 2px; }
QScrollBar::handle:hover { background: @outline@; }
QScrollBar::handle:vertical { min-height: 32px; }
QScrollBar::handle:horizontal { min-width: 32px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }
/* The chart's bar shows its whole track while zoomed, so where the view lies in the flight
   reads at a glance. A styled bar draws no track of its own: the bar gets the track colour, the
   pages stay clear over it, and the arrow buttons get an explicit size of nothing. */
QScrollArea#rpm-horizontal-scroll QScrollBar:horizontal {
  background: @surfaceContainerHighest@; height: 10px; margin: 0; border: none; border-radius: 5px;
}
QScrollArea#rpm-horizontal-scroll QScrollBar::handle:horizontal { background: @outline@; min-width: 32px; }
QScrollArea#rpm-horizontal-scroll QScrollBar::add-page:horizontal,
QScrollArea#rpm-horizontal-scroll QScrollBar::sub-page:horizontal { background: none; }
QScrollArea#rpm-horizontal-scroll QScrollBar::add-line:horizontal,
QScrollArea#rpm-horizontal-scroll QScrollBar::sub-line:horizontal { width: 0px; border: none; background: none; }

/* Notices: the inverse surface, like a snackbar. */
vorq--NoticeArea QFrame#notice { background: @inverseSurface@; border-radius: 4px; }
vorq--NoticeArea QLabel#notice-text { color: @inverseOnSurface@; font-size: 14px; }
vorq--NoticeArea QPushButton#notice-action {
  border: none; background: transparent; color: @inversePrimary@; padding: 0 12px; min-height: 34px;
}
vorq--NoticeArea QPushButton#notice-action:hover { background: @inverseHover@; }
vorq--NoticeArea QToolButton#notice-close:hover { background: @inverseHover@; }

/* Modal questions: a raised surface. */
vorq--ModalQuestion { background: @surfaceContainerHigh@; }
)css";

}  // namespace

// Returns the sheet as text; applying it is left to the caller. Every colour it writes comes from
// colors, either as is or derived below, and the only other value put in is the theme's font
// family.
QString buildStyleSheet(const ColorScheme& colors) {
  // On the inverse (light) surface the accent must be dark: the primary palette's tone 40.
  Lch inversePrimary = toLch(colors.primary);
  // Only the lightness field changes, so the hue and chroma of the primary stay. The notice action
  // text on the light inverse surface therefore keeps the primary's hue but is dark enough to
  // read. fromLch turns it back into a colour in the role list below.
  inversePrimary.lightness = 40.0;

  // Each name matches a placeholder in kTemplate; the roles taken straight from the scheme come
  // first and the derived ones follow. withOpacity gives the layer alone and goes on controls
  // whose background is transparent or varies: outlined and text buttons, icon buttons, segments,
  // header sections and notice buttons. overlay lays the layer over a known solid container and is
  // used for filled and tonal buttons, whose backgrounds are primary and secondaryContainer. Each
  // hover role uses kHoverLayer and each pressed role kPressedLayer.
  const QList<std::pair<QString, QColor>> roles{
      {QStringLiteral("background"), colors.background},
      {QStringLiteral("primary"), colors.primary},
      {QStringLiteral("onPrimary"), colors.onPrimary},
      {QStringLiteral("primaryContainer"), colors.primaryContainer},
      {QStringLiteral("onPrimaryContainer"), colors.onPrimaryContainer},
      {QStringLiteral("secondaryContainer"), colors.secondaryContainer},
      {QStringLiteral("onSecondaryContainer"), colors.onSecondaryContainer},
      {QStringLiteral("surfaceContainerLow"), colors.surfaceContainerLow},
      {QStringLiteral("surfaceContainer"), colors.surfaceContainer},
      {QStringLiteral("surfaceContainerHigh"), colors.surfaceContainerHigh},
      {QStringLiteral("surfaceContainerHighest"), colors.surfaceContainerHighest},
      {QStringLiteral("onSurface"), colors.onSurface},
      {QStringLiteral("onSurfaceVariant"), colors.onSurfaceVariant},
      {QStringLiteral("outline"), colors.outline},
      {QStringLiteral("outlineVariant"), colors.outlineVariant},
      {QStringLiteral("inverseSurface"), colors.inverseSurface},
      {QStringLiteral("inverseOnSurface"), colors.inverseOnSurface},
      {QStringLiteral("inversePrimary"), fromLch(inversePrimary)},
      {QStringLiteral("disabledContent"), colors.disabledContent},
      {QStringLiteral("disabledContainer"), colors.disabledContainer},
      {QStringLiteral("primaryHover"), withOpacity(colors.primary, kHoverLayer)},
      {QStringLiteral("primaryPressed"), withOpacity(colors.primary, kPressedLayer)},
      {QStringLiteral("surfaceHover"), withOpacity(colors.onSurface, kHoverLayer)},
      {QStringLiteral("surfacePressed"), withOpacity(colors.onSurface, kPressedLayer)},
      {QStringLiteral("inverseHover"), withOpacity(colors.inverseOnSurface, kHoverLayer)},
      {QStringLiteral("filledHover"), overlay(colors.primary, colors.onPrimary, kHoverLayer)},
      {QStringLiteral("filledPressed"), overlay(colors.primary, colors.onPrimary, kPressedLayer)},
      {QStringLiteral("tonalHover"), overlay(colors.secondaryContainer, colors.onSecondaryContainer, kHoverLayer)},
      {QStringLiteral("tonalPressed"), overlay(colors.secondaryContainer, colors.onSecondaryContainer, kPressedLayer)},
  };
  // The template is a compile-time raw string copied here, so each call starts from unfilled
  // placeholders.
  QString sheet = QString::fromUtf8(kTemplate);
  // The order of the roles does not matter: each placeholder has an @ on both sides, so @primary@
  // never matches inside @primaryHover@ or @primaryContainer@. The colour text put in contains no
  // @ that a later role could match.
  for (const auto& [name, color] : roles) {
    // Replaces every occurrence at once, so a role used by many rules, such as outline, needs only
    // one entry.
    sheet.replace(QLatin1Char('@') + name + QLatin1Char('@'), css(color));
  }
  // The family is text, not a colour, so it is put in apart from the roles. The template wraps it
  // in quotes, so a family name with spaces stays one name.
  sheet.replace(QStringLiteral("@fontFamily@"), themeFontFamily());
  return sheet;
}

}  // namespace vorq
