#pragma once

#include "chart/chart_zoom_icons.h"

namespace vorq {

// The window's own zoom icons for every RPM chart it shows, tinted like the other secondary
// icons. The desktop theme offers none on Windows, where the buttons would fall back to text.
[[nodiscard]] ChartZoomIcons windowChartZoomIcons();

}  // namespace vorq
