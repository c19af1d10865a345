#pragma once

#include <memory>

#include <QWidget>

#include "chart/chart_panel_painter.h"

namespace vorq {

class RpmChartCanvas;

// One panel under the RPM chart, as wide as the chart's (possibly zoomed) canvas and scrolled
// with it. It takes the time axis, its ticks and the cursors from the chart canvas it is given,
// so a zoom, a scroll or a moved cursor shows the same in every panel. A click sets a cursor as
// a click on the chart does.
class ChartPanelCanvas final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 112;

  // `chart` must outlive the panel.
  ChartPanelCanvas(ChartPanel panel, RpmChartCanvas* chart, QWidget* parent = nullptr);

  [[nodiscard]] ChartPanel panel() const { return _panel; }
  void setContent(std::shared_ptr<const ChartPanelContent> content);
  [[nodiscard]] const std::shared_ptr<const ChartPanelContent>& content() const { return _painter.content(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  ChartPanel _panel;
  RpmChartCanvas* _chart;
  ChartPanelPainter _painter;
  QPointF _pressPosition;
};

}  // namespace vorq
