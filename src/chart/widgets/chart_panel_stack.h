#pragma once

#include <memory>
#include <vector>

#include <QWidget>

#include "chart/chart_panel_content.h"

namespace vorq {

class ChartPanelCanvas;
class RpmChartCanvas;

// The panels shown under the RPM chart, one under the other in their fixed order, each as wide
// as the chart canvas. A panel that stays shown keeps its canvas (and what it has reduced) when
// others come and go.
class ChartPanelStack final : public QWidget {
  Q_OBJECT

 public:
  // `chart` must outlive the stack.
  explicit ChartPanelStack(RpmChartCanvas* chart, QWidget* parent = nullptr);

  // The panels to show, in stacking order.
  void setPanels(const std::vector<std::shared_ptr<const ChartPanelContent>>& panels);
  [[nodiscard]] int stackHeight() const;
  [[nodiscard]] const std::vector<ChartPanelCanvas*>& canvases() const { return _canvases; }
  // Repaints every panel: the time axis, the scroll position or the cursors changed.
  void updatePanels();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _placeCanvases();

  RpmChartCanvas* _chart;
  std::vector<ChartPanelCanvas*> _canvases;
};

}  // namespace vorq
