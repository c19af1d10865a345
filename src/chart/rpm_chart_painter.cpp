/*
 * Implements RpmChartPainter as a set of caches over one sample span. The sample window is built
 * on first use and dropped on every setSamples call. Geometry, time ticks and reduced curves are
 * each recomputed only when the key they were made from changes. paint ties these together: it
 * hands grid, labels and curves to the kept layer, then draws the cursors and the read-out on top.
 * The keys hold the sample pointer, count and revision, so a repeated setSamples call on the same
 * span still invalidates them.
 */
#include "chart/rpm_chart_painter.h"

#include <algorithm>
#include <cmath>

#include "chart/chart_cursor_drawing.h"
#include "chart/rpm_chart_drawing.h"

namespace vorq {

RpmChartPainter::RpmChartPainter(QString fontFamily) : _fontFamily(std::move(fontFamily)), _metrics(_fontFamily) {}

void RpmChartPainter::setSamples(std::span<const RpmChartPoint> samples) {
  _samples = samples;
  // The revision bump makes every key built from now on differ from the cached ones.
  ++_revision;
  _window.reset();
}

void RpmChartPainter::setCurveVisibility(RpmCurveVisibility curves) {
  // Nothing needs resetting here, because _curves is part of every key. The sample window does not
  // depend on it and is kept.
  _curves = curves;
}

void RpmChartPainter::setPhaseOverlay(std::shared_ptr<const ChartPhaseOverlay> overlay) {
  // The layer key holds only the raw pointer, so handing in the same overlay object again keeps
  // the kept picture.
  _overlay = std::move(overlay);
}

void RpmChartPainter::setPhasesVisible(bool visible) {
  _phasesVisible = visible;
}

void RpmChartPainter::setViewWidth(double viewWidth) {
  _viewWidth = viewWidth;
}

RpmChartPainter::CurvesKey RpmChartPainter::_curvesKey(QSizeF canvasSize, double devicePixelRatio) const {
  return {_samples.data(), _samples.size(), _revision, canvasSize, devicePixelRatio, _curves};
}

const ChartSampleWindow& RpmChartPainter::_sampleWindow() {
  if (!_window) {
    _window = ChartSampleWindow::of(_samples);
  }
  return *_window;
}

const RpmChartGeometry& RpmChartPainter::geometryFor(QSizeF canvasSize) {
  // The geometry does not depend on the pixel ratio.
  const CurvesKey key = _curvesKey(canvasSize, 1.0);
  if (_geometryKey != key) {
    _geometry = computeRpmChartGeometry(_sampleWindow(), canvasSize, _curves, _metrics);
    _geometryKey = key;
  }
  return _geometry;
}

const std::vector<ChartTimeTick>& RpmChartPainter::timeTicksFor(QSizeF canvasSize) {
  const RpmChartGeometry& geometry = geometryFor(canvasSize);
  // Zero or negative means the whole canvas, and a width beyond the canvas is capped. On a 2000 px
  // canvas, 800 stays 800 and 0 becomes 2000.
  const double viewWidth = _viewWidth > 0.0 ? std::min(_viewWidth, canvasSize.width()) : canvasSize.width();
  // geometryFor has just run, so _geometryKey is always set here.
  const std::pair<CurvesKey, double> key{*_geometryKey, viewWidth};
  if (_ticksKey != key) {
    _timeTicks = chartTimeTicks(geometry, viewWidth, _metrics);
    _ticksKey = key;
  }
  return _timeTicks;
}

std::optional<std::int64_t> RpmChartPainter::sampleTimeAt(QSizeF canvasSize, double x) {
  const RpmChartGeometry& geometry = geometryFor(canvasSize);
  if (!geometry.drawsCurves) {
    return std::nullopt;
  }
  // With the plot from 58 to 558 and a span of 10000 ms, x = 308 lies halfway and gives an offset
  // of 5000 ms. The returned time is the nearest sample's, not this computed time.
  const double clamped = std::clamp(x, kPlotLeft, std::max(kPlotLeft, geometry.plot.right()));
  const std::int64_t offsetMs =
      std::llround((clamped - kPlotLeft) / geometry.plot.width() * static_cast<double>(geometry.spanMs));
  const ChartSampleWindow& window = _sampleWindow();
  return window.visible(nearestVisibleSample(window, geometry.startMs + offsetMs)).timeMs;
}

std::optional<RpmChartReadOut> RpmChartPainter::readOutAt(QSizeF canvasSize, QPointF pointer) {
  const RpmChartGeometry& geometry = geometryFor(canvasSize);
  return computeRpmChartReadOut(geometry, _sampleWindow(), _curves, pointer, _metrics);
}

void RpmChartPainter::paint(QPainter& painter, QSizeF canvasSize, std::optional<QPointF> pointer, QRectF visible,
                            QRectF exposed) {
  const QRectF canvas(QPointF(0.0, 0.0), canvasSize);
  // If the visible rectangle lies wholly outside the canvas, nothing is painted, not even the
  // cursors or the read-out.
  visible = visible.isEmpty() ? canvas : visible.intersected(canvas);
  if (visible.isEmpty()) {
    return;
  }
  // The reduced curves depend on the real pixel ratio, so it goes into curvesKey. Without a device
  // the ratio is 1.
  const double devicePixelRatio = painter.device() != nullptr ? painter.device()->devicePixelRatio() : 1.0;
  const CurvesKey curvesKey = _curvesKey(canvasSize, devicePixelRatio);
  const RpmChartGeometry& geometry = geometryFor(canvasSize);
  if (geometry.hasPlotArea) {
    const LayerKey layerKey{curvesKey, visible, _overlay.get(), _phasesVisible, _viewWidth};
    const QRectF target = exposed.isEmpty() ? visible : exposed.intersected(visible);
    // The callback runs only when the kept layer must be redrawn. The curve reduction therefore
    // happens lazily in there, keyed separately from the layer.
    _layer.paint(painter, layerKey, visible, target, devicePixelRatio, [&](QPainter& layerPainter) {
      if (_reducedKey != curvesKey) {
        _reduced = reduceRpmCurves(geometry, _sampleWindow(), _curves, devicePixelRatio);
        _reducedKey = curvesKey;
      }
      drawRpmChartLayer(layerPainter, {geometry, timeTicksFor(canvasSize), _reduced, _overlay.get(), _phasesVisible},
                        _fontFamily, visible);
    });
  }
  // This is drawn every frame over the layer, even without a plot area. The read-out, by contrast,
  // returns none when no curves are drawn.
  drawChartCursors(painter, geometry, _cursors, _fontFamily, visible);
  if (pointer) {
    if (const std::optional<RpmChartReadOut> readOut = readOutAt(canvasSize, *pointer)) {
      drawRpmChartReadOut(painter, *readOut, _fontFamily);
    }
  }
}

}  // namespace vorq
