#pragma once

#include "ui/shell/user_preferences.h"

namespace vorq {

class ScrollableRpmChart;

// Shows under `chart` the panels last chosen at `place` and remembers every later choice. Without
// preferences (tests, a headless window) the chart starts with no panels and forgets.
void rememberChartPanels(ScrollableRpmChart& chart, UserPreferences* preferences, ChartPanelPlace place);

}  // namespace vorq
