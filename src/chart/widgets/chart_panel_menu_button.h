#pragma once

#include <vector>

#include <QToolButton>

#include "chart/chart_panel.h"

class QMenu;

namespace vorq {

// The "Paneles" button over the chart: its menu lists the panels on offer, each checked while
// shown. It hides itself while nothing is on offer.
class ChartPanelMenuButton final : public QToolButton {
  Q_OBJECT

 public:
  explicit ChartPanelMenuButton(QWidget* parent = nullptr);

  void setChoices(const std::vector<ChartPanel>& offered, ChartPanelSet shown);
  [[nodiscard]] QMenu* panelMenu() const { return _menu; }

 signals:
  void panelToggled(ChartPanel panel, bool shown);

 private:
  QMenu* _menu;
  std::vector<ChartPanel> _offered;
};

}  // namespace vorq
