#pragma once

#include <QIcon>

namespace vorq {

// The icons of the chart's three zoom buttons. The window hands in its own icon set; until
// then (and in tools without one) the desktop theme's icons are used where it has them, and a
// button without an icon shows a short text instead.
struct ChartZoomIcons {
  QIcon zoomOut;
  QIcon zoomIn;
  QIcon reset;

  static ChartZoomIcons fromTheme();
};

}  // namespace vorq
