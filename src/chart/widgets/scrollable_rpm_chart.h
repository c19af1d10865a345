#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QPointF>
#include <QWidget>

#include "chart/chart_phase_overlay.h"
#include "chart/chart_zoom_icons.h"
#include "chart/rpm_chart_point.h"
#include "chart/rpm_curve.h"

class QLabel;
class QScrollArea;
class QToolButton;

namespace vorq {

class RpmChartCanvas;
class RpmChartLegend;

// The RPM chart as both workspaces show it: a zoom toolbar, the drawing area (zoom widens it
// and it scrolls sideways) and the legend that shows or hides each curve. It keeps the user's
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

  [[nodiscard]] const std::shared_ptr<const RpmChartSeries>& samples() const { return _samples; }
  [[nodiscard]] bool followLatest() const { return _followLatest; }
  [[nodiscard]] double zoom() const { return _zoom; }
  [[nodiscard]] RpmCurveVisibility curveVisibility() const { return _curves; }
  [[nodiscard]] bool phasesVisible() const { return _phasesVisible; }
  [[nodiscard]] std::optional<QPointF> hoverPosition() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _setZoom(double zoom);
  void _applyZoom();
  void _layoutCanvas();
  void _applyFollowRule();
  void _toggleCurve(RpmCurve curve);
  void _togglePhases();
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
  RpmChartCanvas* _canvas = nullptr;
  RpmChartLegend* _legend = nullptr;
};

}  // namespace vorq
