#pragma once

#include <memory>

#include "analysis/session_column_store.h"
#include "chart/rpm_chart_point.h"
#include "ui/widgets/card.h"

// The RPM curves of a recorded session: a card of fixed height with its title over the
// scrollable chart. The whole flight is in view at first; the chart never jumps to the end,
// since nothing new arrives. The card grows by what the cursor read-out and the range
// statistics under the chart take.

namespace vorq {

class ScrollableRpmChart;

class FlightRpmCard : public Card {
  Q_OBJECT

 public:
  static constexpr int kHeight = 420;

  // `store` holds the session's columns for the range statistics; may be null.
  FlightRpmCard(std::shared_ptr<const RpmChartSeries> samples,
                std::shared_ptr<const analysis::SessionColumnStore> store, QWidget* parent = nullptr);

  [[nodiscard]] ScrollableRpmChart* chart() const { return _chart; }

 private:
  ScrollableRpmChart* _chart;
};

}  // namespace vorq
