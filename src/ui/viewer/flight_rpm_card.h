#pragma once

#include <memory>

#include "chart/rpm_chart_point.h"
#include "ui/widgets/card.h"

// The RPM curves of a recorded session: a card of fixed height with its title over the
// scrollable chart. The whole flight is in view at first; the chart never jumps to the end,
// since nothing new arrives.

namespace vorq {

class ScrollableRpmChart;

class FlightRpmCard : public Card {
  Q_OBJECT

 public:
  static constexpr int kHeight = 420;

  explicit FlightRpmCard(std::shared_ptr<const RpmChartSeries> samples, QWidget* parent = nullptr);

  [[nodiscard]] ScrollableRpmChart* chart() const { return _chart; }

 private:
  ScrollableRpmChart* _chart;
};

}  // namespace vorq
