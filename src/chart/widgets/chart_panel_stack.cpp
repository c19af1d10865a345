/*
 * Keeps a column of panel canvases in step with a list of panel contents. setPanels reuses the
 * canvas whose panel matches each content, creates the missing ones and deletes those no longer
 * listed. The canvases then sit top to bottom at a fixed height across the full width, laid out
 * again on every resize, and stackHeight uses that same height.
 */
#include "chart/widgets/chart_panel_stack.h"

#include <algorithm>

#include "chart/widgets/chart_panel_canvas.h"

namespace vorq {

ChartPanelStack::ChartPanelStack(RpmChartCanvas* chart, QWidget* parent) : QWidget(parent), _chart(chart) {
  setObjectName(QStringLiteral("rpm-panel-stack"));
}

void ChartPanelStack::setPanels(const std::vector<std::shared_ptr<const ChartPanelContent>>& panels) {
  std::vector<ChartPanelCanvas*> kept;
  for (const std::shared_ptr<const ChartPanelContent>& content : panels) {
    // A match is taken out of _canvases so it is used once, and what remains afterwards is exactly
    // the dropped canvases.
    const auto found = std::find_if(_canvases.begin(), _canvases.end(),
                                    [&](const ChartPanelCanvas* canvas) { return canvas->panel() == content->panel; });
    ChartPanelCanvas* canvas = nullptr;
    if (found != _canvases.end()) {
      canvas = *found;
      _canvases.erase(found);
    } else {
      // Parented to the stack, so it is deleted with it.
      canvas = new ChartPanelCanvas(content->panel, _chart, this);
    }
    canvas->setContent(content);
    // A child created after its parent is shown stays hidden until shown explicitly.
    canvas->show();
    kept.push_back(canvas);
  }
  for (ChartPanelCanvas* dropped : _canvases) {
    // Deleting the child also removes it from the stack's children.
    delete dropped;
  }
  _canvases = std::move(kept);
  // Placed again because order and count may have changed.
  _placeCanvases();
}

int ChartPanelStack::stackHeight() const {
  // Matches the total height _placeCanvases lays out.
  return static_cast<int>(_canvases.size()) * ChartPanelCanvas::kHeight;
}

void ChartPanelStack::updatePanels() {
  for (ChartPanelCanvas* canvas : _canvases) {
    canvas->update();
  }
}

void ChartPanelStack::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  _placeCanvases();
}

void ChartPanelStack::_placeCanvases() {
  int top = 0;
  for (ChartPanelCanvas* canvas : _canvases) {
    canvas->setGeometry(0, top, width(), ChartPanelCanvas::kHeight);
    top += ChartPanelCanvas::kHeight;
  }
}

}  // namespace vorq
