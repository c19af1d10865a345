#pragma once

#include <array>

#include <QWidget>

#include "chart/rpm_curve.h"
#include "chart/widgets/chart_legend_item.h"

namespace vorq {

// The chart's legend: one entry per curve, side by side and centred, wrapping when narrow.
// Clicking an entry emits the matching toggle; the owner flips the curve and hands the new
// visibility back through setCurveVisibility.
class RpmChartLegend final : public QWidget {
  Q_OBJECT

 public:
  explicit RpmChartLegend(QWidget* parent = nullptr);

  void setCurveVisibility(RpmCurveVisibility curves);
  [[nodiscard]] ChartLegendItem* item(RpmCurve curve) const { return _items[static_cast<std::size_t>(curve)]; }
  // The "Fases" entry is there only for a chart that has phases to show.
  void setPhasesEntry(bool present, bool visible);
  [[nodiscard]] ChartLegendItem* phasesItem() const { return _phasesItem; }

 signals:
  void toggleTarget();
  void toggleMeasured();
  void toggleOptical();
  void togglePhases();

 private:
  std::array<ChartLegendItem*, kRpmCurves.size()> _items{};
  ChartLegendItem* _phasesItem = nullptr;
};

}  // namespace vorq
