#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// The Material icons the screens use, rendered from the embedded SVG files in one tint colour
// at whatever size and device pixel ratio they are drawn (so they stay sharp on high-DPI
// screens). Without embedded assets the style's standard icons stand in, untinted.

namespace vorq {

enum class IconName {
  science,     // simulator (flask)
  usb,         // serial port
  wifi,        // Wi-Fi UDP
  sensors,     // link running
  sensorsOff,  // link stopped
  sweep,       // clear data
  download,    // save session
  stop,
  record,  // filled dot
  play,
  refresh,
  info,
  zoomIn,
  zoomOut,
  fitScreen,
  folderOpen,
  statistics,
  close,
  pause,
  skipNext,  // one step forward
};

// The colours of one icon per button state. An invalid `checked` or `disabled` colour is derived:
// checked uses `normal`, disabled uses `normal` at 38 % opacity.
struct IconTints {
  QColor normal{};
  QColor checked{};
  QColor disabled{};
};

[[nodiscard]] QIcon icon(IconName name, const QColor& tint);
[[nodiscard]] QIcon icon(IconName name, const IconTints& tints);

// The icon's Material file name ("science", "fiber_manual_record").
[[nodiscard]] QString iconFileName(IconName name);

}  // namespace vorq
