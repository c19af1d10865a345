#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QPointF>
#include <QWidget>

#include "analysis/session_column_store.h"
#include "chart/chart_cursors.h"
#include "chart/chart_panel_content.h"
#include "chart/chart_phase_overlay.h"
#include "chart/chart_zoom_icons.h"
#include "chart/rpm_chart_point.h"
#include "chart/rpm_curve.h"

class QLabel;
class QScrollArea;
class QToolButton;

namespace vorq {

class ChartCursorPanel;
class ChartPanelMenuButton;
class ChartPanelStack;
class RpmChartCanvas;
class RpmChartLegend;

// The RPM chart as both workspaces show it: a zoom toolbar, the drawing area (zoom widens it
// and it scrolls sideways), the legend that shows or hides each curve and, under it, the
// read-out of the measuring cursors with the statistics of the range between them. It keeps the user's
// view (zoom, scroll position, shown curves, pointer) while its inputs change.
class ScrollableRpmChart final : public QWidget {
  Q_OBJECT

 public:
  // The zoom factor stays within these and only ever doubles, halves or resets.
  static constexpr double kMinimumZoom = 1.0;
  static constexpr double kMaximumZoom = 8.0;
  // Closer than this to the right end, new samples keep the view at the end.
  static constexpr int kFollowDistance = 48;

  explicit ScrollableRpmChart(QWidget* parent = nullptr);

  // The samples to draw, oldest first. The list is shared, never changed after it is handed
  // in: new data comes as a new list. Each call also runs the follow rule.
  void setSamples(std::shared_ptr<const RpmChartSeries> samples);
  // True in the live workspace: keep the newest samples in view while the user stays near them.
  void setFollowLatest(bool followLatest);
  void setZoomIcons(const ChartZoomIcons& icons);
  // A recorded flight's phases and faults over its curves; the legend's "Fases" entry shows
  // or hides the bands. Null (the default) shows neither.
  void setPhaseOverlay(std::shared_ptr<const ChartPhaseOverlay> overlay);
  // The recorded session's columns, which the range statistics are read from; without them
  // (the live chart) the cursors show their read-out only.
  void setStatisticsStore(std::shared_ptr<const analysis::SessionColumnStore> store);
  void setCursors(ChartCursors cursors);
  [[nodiscard]] ChartCursors cursors() const;
  // How much height the cursor read-out and the statistics table take under the legend.
  [[nodiscard]] int cursorPanelHeight() const;

  // The panels this chart can stack under its curves (the "Paneles" menu lists them, and hides
  // while there are none), each with what it draws. The list is in stacking order.
  void setPanelContents(std::vector<std::shared_ptr<const ChartPanelContent>> offered);
  // Which panels the user wants shown. A wanted panel that is not on offer stays wanted, and
  // shows again once it is offered.
  void setShownPanels(ChartPanelSet panels);
  [[nodiscard]] ChartPanelSet shownPanels() const { return _wantedPanels; }
  [[nodiscard]] std::vector<ChartPanel> offeredPanels() const;
  // How much height the shown panels take under the curves.
  [[nodiscard]] int panelStackHeight() const;

  [[nodiscard]] const std::shared_ptr<const RpmChartSeries>& samples() const { return _samples; }
  [[nodiscard]] bool followLatest() const { return _followLatest; }
  [[nodiscard]] double zoom() const { return _zoom; }
  [[nodiscard]] RpmCurveVisibility curveVisibility() const { return _curves; }
  [[nodiscard]] bool phasesVisible() const { return _phasesVisible; }
  [[nodiscard]] std::optional<QPointF> hoverPosition() const;

 signals:
  void cursorPanelHeightChanged();
  void panelStackHeightChanged();
  // The user showed or hid a panel from the "Paneles" menu.
  void shownPanelsChanged(ChartPanelSet panels);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _setZoom(double zoom);
  void _applyZoom();
  void _layoutCanvas();
  void _applyFollowRule();
  void _toggleCurve(RpmCurve curve);
  void _togglePhases();
  void _updateCursorPanel();
  void _showPanels();
  [[nodiscard]] std::vector<std::shared_ptr<const ChartPanelContent>> _shownPanels() const;
  // Runs `jump` once the current changes have been laid out, if the chart is still shown.
  void _afterLayout(std::function<void()> jump);

  std::shared_ptr<const RpmChartSeries> _samples;
  bool _followLatest = false;
  double _zoom = kMinimumZoom;
  RpmCurveVisibility _curves;
  bool _hasPhases = false;
  bool _phasesVisible = true;

  QToolButton* _zoomOutButton = nullptr;
  QLabel* _zoomFactor = nullptr;
  QToolButton* _zoomInButton = nullptr;
  QToolButton* _resetButton = nullptr;
  QScrollArea* _scrollArea = nullptr;
  // What scrolls: the chart canvas with the panel stack under it.
  QWidget* _scrolledContent = nullptr;
  RpmChartCanvas* _canvas = nullptr;
  ChartPanelMenuButton* _panelButton = nullptr;
  ChartPanelStack* _panelStack = nullptr;
  std::vector<std::shared_ptr<const ChartPanelContent>> _offeredPanels;
  ChartPanelSet _wantedPanels;
  RpmChartLegend* _legend = nullptr;
  ChartCursorPanel* _cursorPanel = nullptr;
  std::shared_ptr<const analysis::SessionColumnStore> _store;
};

}  // namespace vorq
