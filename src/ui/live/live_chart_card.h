#pragma once

#include <memory>
#include <vector>

#include "dashboard/dashboard_choices.h"
#include "telemetry/telemetry_sample.h"
#include "ui/widgets/card.h"

// The live RPM chart in a 360-high card: a heading, the scrollable chart following the newest
// samples, and one footer line with the elapsed time (and the link counters for the detailed
// audiences).

namespace vorq {

class OneLineText;
class ScrollableRpmChart;

class LiveChartCard : public Card {
  Q_OBJECT

 public:
  static constexpr int kHeight = 360;

  explicit LiveChartCard(QWidget* parent = nullptr);

  // Hands the chart the live window of samples; called when samples were appended or cleared,
  // so the other updates of the live session cost the chart nothing.
  void showSamples(const std::vector<TelemetrySample>& samples);
  // The footer line under the chart.
  void showFooter(AudienceMode audience, const std::optional<TelemetrySample>& latest);

  [[nodiscard]] ScrollableRpmChart* chart() const { return _chart; }

 private:
  ScrollableRpmChart* _chart;
  OneLineText* _footer;
};

}  // namespace vorq
