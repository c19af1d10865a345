#pragma once

#include <QWidget>
#include <array>

#include "ui/live/metric_readings.h"

// The live values as metric cards side by side, 12 apart, wrapping onto further rows. All
// twelve cards exist from the start; the audience decides which are shown. The numbers of one
// row share one size.

namespace vorq {

class MetricCard;

class MetricGrid : public QWidget {
  Q_OBJECT

 public:
  explicit MetricGrid(QWidget* parent = nullptr);

  void render(AudienceMode audience, const MetricSources& sources);

  [[nodiscard]] MetricCard* card(Metric metric) const { return _cards[static_cast<std::size_t>(metric)]; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _shareValueSizes();

  std::array<MetricCard*, kMetricSpecs.size()> _cards{};
  std::array<bool, kMetricSpecs.size()> _shown{};
};

}  // namespace vorq
