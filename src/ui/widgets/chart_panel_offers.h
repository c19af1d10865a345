#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "chart/chart_panel.h"
#include "dashboard/dashboard_choices.h"

namespace vorq {

// Which panels the chart offers under its curves, in stacking order: those the audience level
// may see (basic: none; advanced: "Mando y salida" and "Error"; development: all) and whose
// channels the session holds, as `hasChannel` answers.
std::vector<ChartPanel> offeredChartPanels(const std::function<bool(std::string_view)>& hasChannel,
                                           AudienceMode audience);

}  // namespace vorq
