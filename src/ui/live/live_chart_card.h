#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "chart/chart_panel.h"
#include "dashboard/dashboard_choices.h"
#include "telemetry/flight_configuration.h"
#include "telemetry/telemetry_sample.h"
#include "ui/widgets/card.h"

// The live RPM chart in a 360-high card: a heading, the scrollable chart following the newest
// samples, and one footer line with the elapsed time (and the link counters for the detailed
// audiences). For the development audience the chart offers its panels over the same live
// window; the card grows by the panels shown.

namespace vorq {

class OneLineText;
class ScrollableRpmChart;
class UserPreferences;

class LiveChartCard : public Card {
  Q_OBJECT

 public:
  static constexpr int kHeight = 360;

  explicit LiveChartCard(QWidget* parent = nullptr);

  // Hands the chart the live window of samples; called when samples were appended or cleared,
  // so the other updates of the live session cost the chart nothing.
  void showSamples(const std::vector<TelemetrySample>& samples);
  // Offers the panels for `audience` (development only); `configuration` gives the DShot limit.
  void offerPanels(AudienceMode audience, const std::optional<FlightConfiguration>& configuration);
  // Shows the panels last chosen in the live workspace and remembers the user's choices there.
  void rememberPanels(UserPreferences* preferences);
  // The footer line under the chart.
  void showFooter(AudienceMode audience, const std::optional<TelemetrySample>& latest);

  [[nodiscard]] ScrollableRpmChart* chart() const { return _chart; }

 private:
  void _showPanels();

  ScrollableRpmChart* _chart;
  OneLineText* _footer;
  std::vector<ChartPanel> _offered;
  std::optional<FlightConfiguration> _configuration;
  // The live window, kept only while panels are on offer, to fill a panel the user turns on.
  std::vector<TelemetrySample> _samples;
};

}  // namespace vorq
