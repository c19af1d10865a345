#pragma once

#include <map>
#include <memory>

#include "analysis/session_column_store.h"
#include "chart/chart_panel_content.h"
#include "chart/rpm_chart_point.h"
#include "dashboard/dashboard_choices.h"
#include "ui/widgets/card.h"

// The RPM curves of a recorded session: a card of fixed height with its title over the
// scrollable chart. The whole flight is in view at first; the chart never jumps to the end,
// since nothing new arrives. The card grows by what the panels under the curves, the cursor
// read-out and the range statistics under the chart take.

namespace vorq {

class ScrollableRpmChart;
class UserPreferences;

class FlightRpmCard : public Card {
  Q_OBJECT

 public:
  static constexpr int kHeight = 420;

  // `store` holds the session's columns for the range statistics and the panels; may be null.
  FlightRpmCard(std::shared_ptr<const RpmChartSeries> samples,
                std::shared_ptr<const analysis::SessionColumnStore> store, QWidget* parent = nullptr);

  // Shows the panels last chosen in the viewer and remembers the user's choices there.
  void rememberPanels(UserPreferences* preferences);
  // Offers the panels `audience` may see among those the session can fill; `configuration` is
  // the session's saved one (the DShot limit).
  void offerPanels(AudienceMode audience, const JsonObject& configuration);

  [[nodiscard]] ScrollableRpmChart* chart() const { return _chart; }

 private:
  ScrollableRpmChart* _chart;
  std::shared_ptr<const analysis::SessionColumnStore> _store;
  // Made the first time a panel is offered; they read the store, so they cost little.
  std::map<ChartPanel, std::shared_ptr<const ChartPanelContent>> _panels;
};

}  // namespace vorq
