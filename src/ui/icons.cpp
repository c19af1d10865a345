/*
 * Maps each IconName to its Material file name and builds a QIcon for it. icon() first calls
 * initAssets, then looks for the SVG resource that matches the name. If it exists, the icon draws
 * through a TintedSvgIconEngine with the given tints; if not, the application style's standard
 * icon chosen by fallbackPixmap is used. The one-colour overload leaves the checked and disabled
 * colours invalid, so the engine derives them from the normal one.
 */
#include "ui/icons.h"

#include <QApplication>
#include <QFile>
#include <QStyle>

#include "ui/assets.h"
#include "ui/tinted_svg_icon_engine.h"

namespace vorq {
namespace {

// What stands in for each icon when the SVG files are not embedded.
QStyle::StandardPixmap fallbackPixmap(IconName name) {
  // There is no default case, so each enumerator has to be listed here; a value that names no
  // enumerator falls through to the return below.
  switch (name) {
    case IconName::science: return QStyle::SP_ComputerIcon;
    case IconName::usb: return QStyle::SP_DriveHDIcon;
    case IconName::wifi: return QStyle::SP_DriveNetIcon;
    case IconName::sensors: return QStyle::SP_DialogApplyButton;
    case IconName::sensorsOff: return QStyle::SP_DialogCancelButton;
    case IconName::sweep: return QStyle::SP_TrashIcon;
    case IconName::download: return QStyle::SP_DialogSaveButton;
    case IconName::stop: return QStyle::SP_MediaStop;
    case IconName::record: return QStyle::SP_DialogYesButton;
    case IconName::play: return QStyle::SP_MediaPlay;
    case IconName::refresh: return QStyle::SP_BrowserReload;
    case IconName::info: return QStyle::SP_MessageBoxInformation;
    case IconName::zoomIn: return QStyle::SP_ArrowUp;
    case IconName::zoomOut: return QStyle::SP_ArrowDown;
    case IconName::fitScreen: return QStyle::SP_TitleBarMaxButton;
    case IconName::folderOpen: return QStyle::SP_DirOpenIcon;
    case IconName::statistics: return QStyle::SP_FileDialogContentsView;
    case IconName::close: return QStyle::SP_TitleBarCloseButton;
    case IconName::pause: return QStyle::SP_MediaPause;
    case IconName::skipNext: return QStyle::SP_MediaSkipForward;
  }
  // Reached only for a value that matches no listed enumerator.
  return QStyle::SP_CustomBase;
}

}  // namespace

// These are the Material names, not the enum names: sweep becomes "cleaning_services" and record
// becomes "fiber_manual_record".
QString iconFileName(IconName name) {
  switch (name) {
    case IconName::science: return QStringLiteral("science");
    case IconName::usb: return QStringLiteral("usb");
    case IconName::wifi: return QStringLiteral("wifi");
    case IconName::sensors: return QStringLiteral("sensors");
    case IconName::sensorsOff: return QStringLiteral("sensors_off");
    case IconName::sweep: return QStringLiteral("cleaning_services");
    case IconName::download: return QStringLiteral("download");
    case IconName::stop: return QStringLiteral("stop");
    case IconName::record: return QStringLiteral("fiber_manual_record");
    case IconName::play: return QStringLiteral("play_arrow");
    case IconName::refresh: return QStringLiteral("refresh");
    case IconName::info: return QStringLiteral("info");
    case IconName::zoomIn: return QStringLiteral("zoom_in");
    case IconName::zoomOut: return QStringLiteral("zoom_out");
    case IconName::fitScreen: return QStringLiteral("fit_screen");
    case IconName::folderOpen: return QStringLiteral("folder_open");
    case IconName::statistics: return QStringLiteral("query_stats");
    case IconName::close: return QStringLiteral("close");
    case IconName::pause: return QStringLiteral("pause");
    case IconName::skipNext: return QStringLiteral("skip_next");
  }
  // An empty name for a value that matches no listed enumerator.
  return {};
}

QIcon icon(IconName name, const QColor& tint) {
  // Checked and disabled are left invalid on purpose: IconTints derives them from normal (checked
  // equal to it, disabled at 38 % opacity).
  return icon(name, IconTints{.normal = tint, .checked = {}, .disabled = {}});
}

QIcon icon(IconName name, const IconTints& tints) {
  // This runs on every request, before the existence test, so the test below can see whatever
  // initAssets registers.
  initAssets();
  const QString path = iconResourcePath(iconFileName(name));
  // QIcon takes ownership of the engine it is given, so the engine is not deleted here.
  if (QFile::exists(path)) return QIcon(new TintedSvgIconEngine(path, tints));
  // The style's standard icon is used as it is, without the tint.
  return QApplication::style()->standardIcon(fallbackPixmap(name));
}

}  // namespace vorq
