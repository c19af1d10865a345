#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "chart/chart_cursors.h"
#include "chart/chart_phase_overlay.h"
#include "chart/chart_sample_window.h"
#include "chart/chart_text_metrics.h"
#include "chart/chart_time_ticks.h"
#include "chart/kept_layer.h"
#include "chart/rpm_chart_geometry.h"
#include "chart/rpm_chart_read_out.h"
#include "chart/rpm_curve.h"
#include "chart/rpm_curve_reduction.h"

namespace vorq {

// Paints frames of the RPM chart: grid, axis labels, curves and, under the pointer, the
// read-out. Every frame follows from the samples alone, but two things are kept between
// frames, each keyed by everything it is made from:
//  - the geometry and the reduced curves (sample list, its count, canvas size, pixel ratio,
//    shown curves), so scrolling a zoomed chart never scans the samples again;
//  - the picture of grid, labels and curves over the visible part of the canvas (the same plus
//    that part), so a pointer move over a whole flight costs one image copy and the read-out
//    (see KeptLayer for when it is kept as an image).
class RpmChartPainter {
 public:
  // Text is drawn in `fontFamily` (see look/embedded_font.h for the theme's).
  explicit RpmChartPainter(QString fontFamily);

  // The caller keeps the list alive and unchanged until it calls setSamples again; each call
  // counts as new data, even for the same list.
  void setSamples(std::span<const RpmChartPoint> samples);
  void setCurveVisibility(RpmCurveVisibility curves);
  [[nodiscard]] RpmCurveVisibility curveVisibility() const { return _curves; }
  // A recorded flight's phases (bands behind the curves, while shown) and faults (lines over
  // them); none until set. The overlay is shared and never changed after it is handed in.
  void setPhaseOverlay(std::shared_ptr<const ChartPhaseOverlay> overlay);
  void setPhasesVisible(bool visible);
  // How wide one view of the canvas is: the time ticks are chosen so that every view of this
  // width shows enough of them. Zero (the default) takes the whole canvas as the view.
  void setViewWidth(double viewWidth);
  // The measuring cursors, drawn over the kept layer.
  void setCursors(ChartCursors cursors) { _cursors = cursors; }
  [[nodiscard]] const ChartCursors& cursors() const { return _cursors; }

  // Paints the frame of a canvas of `canvasSize` logical pixels whose top-left corner is at
  // the painter's origin. `visible` is the part of the canvas on screen (all of it when
  // empty) and `exposed` the part that needs painting now (all that is visible when empty).
  void paint(QPainter& painter, QSizeF canvasSize, std::optional<QPointF> pointer, QRectF visible = {},
             QRectF exposed = {});

  // What the pointer would show on that canvas, without painting.
  [[nodiscard]] std::optional<RpmChartReadOut> readOutAt(QSizeF canvasSize, QPointF pointer);
  [[nodiscard]] const RpmChartGeometry& geometryFor(QSizeF canvasSize);
  [[nodiscard]] const std::vector<ChartTimeTick>& timeTicksFor(QSizeF canvasSize);
  // The time of the visible sample nearest to canvas x (limited to the plot); none when the
  // frame draws no curves.
  [[nodiscard]] std::optional<std::int64_t> sampleTimeAt(QSizeF canvasSize, double x);
  // The samples as the chart shows them, for the cursor read-out.
  [[nodiscard]] const ChartSampleWindow& sampleWindow() { return _sampleWindow(); }

 private:
  struct CurvesKey {
    const RpmChartPoint* data = nullptr;
    std::size_t count = 0;
    std::uint64_t revision = 0;
    QSizeF canvasSize;
    double devicePixelRatio = 1.0;
    RpmCurveVisibility curves;

    friend bool operator==(const CurvesKey&, const CurvesKey&) = default;
  };
  struct LayerKey {
    CurvesKey curves;
    QRectF visible;
    const ChartPhaseOverlay* overlay = nullptr;
    bool phasesVisible = true;
    double viewWidth = 0.0;

    friend bool operator==(const LayerKey&, const LayerKey&) = default;
  };

  [[nodiscard]] CurvesKey _curvesKey(QSizeF canvasSize, double devicePixelRatio) const;
  const ChartSampleWindow& _sampleWindow();

  std::span<const RpmChartPoint> _samples;
  std::uint64_t _revision = 0;
  RpmCurveVisibility _curves;
  QString _fontFamily;
  FontChartTextMetrics _metrics;
  // Depends on the samples only, so hiding a curve or resizing does not scan them again.
  std::optional<ChartSampleWindow> _window;
  std::optional<CurvesKey> _geometryKey;
  RpmChartGeometry _geometry;
  double _viewWidth = 0.0;
  ChartCursors _cursors;
  std::optional<std::pair<CurvesKey, double>> _ticksKey;
  std::vector<ChartTimeTick> _timeTicks;
  std::optional<CurvesKey> _reducedKey;
  std::vector<RpmCurvePath> _reduced;
  std::shared_ptr<const ChartPhaseOverlay> _overlay;
  bool _phasesVisible = true;
  KeptLayer<LayerKey> _layer;
};

}  // namespace vorq
