#include "ui/shell/remembered_chart_panels.h"

#include "chart/widgets/scrollable_rpm_chart.h"

namespace vorq {

void rememberChartPanels(ScrollableRpmChart& chart, UserPreferences* preferences, ChartPanelPlace place) {
  if (preferences == nullptr) {
    return;
  }
  chart.setShownPanels(preferences->chartPanels(place).value_or(ChartPanelSet{}));
  // The preferences outlive every window part (the application owns them).
  QObject::connect(&chart, &ScrollableRpmChart::shownPanelsChanged, &chart,
                   [preferences, place](ChartPanelSet panels) { preferences->setChartPanels(place, panels); });
}

}  // namespace vorq
