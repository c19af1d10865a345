/*
 * Builds the three zoom icons from the theme icons, tinted onSurfaceVariant normally and
 * disabledContent when disabled; the reset button uses the fit-screen icon.
 */
#include "ui/widgets/chart_zoom_icon_set.h"

#include "ui/icons.h"
#include "ui/theme.h"

namespace vorq {

ChartZoomIcons windowChartZoomIcons() {
  const IconTints tints{.normal = Theme::colors().onSurfaceVariant, .disabled = Theme::colors().disabledContent};
  return {.zoomOut = icon(IconName::zoomOut, tints),
          .zoomIn = icon(IconName::zoomIn, tints),
          .reset = icon(IconName::fitScreen, tints)};
}

}  // namespace vorq
