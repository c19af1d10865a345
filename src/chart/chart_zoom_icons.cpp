/*
 * Looks up the three zoom icons by their desktop theme names, in zoom-out, zoom-in, reset order.
 */
#include "chart/chart_zoom_icons.h"

namespace vorq {

ChartZoomIcons ChartZoomIcons::fromTheme() {
  return {QIcon::fromTheme(QStringLiteral("zoom-out")), QIcon::fromTheme(QStringLiteral("zoom-in")),
          QIcon::fromTheme(QStringLiteral("zoom-fit-best"))};
}

}  // namespace vorq
