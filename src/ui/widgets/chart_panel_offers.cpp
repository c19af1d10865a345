/*
 * Filters kChartPanels, keeping their order, down to the panels whose least audience level is at
 * or below the given one and whose channels the session holds. Each panel's level comes from
 * panelAudience and its channel check from chartPanelAvailable.
 */
#include "ui/widgets/chart_panel_offers.h"

namespace vorq {

namespace {

// The least audience level a panel is offered to.
AudienceMode panelAudience(ChartPanel panel) {
  switch (panel) {
    case ChartPanel::command:
    case ChartPanel::error: return AudienceMode::advanced;
    case ChartPanel::piTerms:
    case ChartPanel::link:
    case ChartPanel::optical: return AudienceMode::development;
  }
  // Reached only for a value outside the enumerators; such a panel is treated like the
  // development-only ones.
  return AudienceMode::development;
}

}  // namespace

std::vector<ChartPanel> offeredChartPanels(const std::function<bool(std::string_view)>& hasChannel,
                                           AudienceMode audience) {
  std::vector<ChartPanel> offered;
  for (const ChartPanel panel : kChartPanels) {
    if (panelAudience(panel) <= audience && chartPanelAvailable(panel, hasChannel)) {
      offered.push_back(panel);
    }
  }
  return offered;
}

}  // namespace vorq
