#include "chart/rpm_chart_painter.h"

#include <cmath>

#include "chart/rpm_chart_drawing.h"

namespace vorq {

RpmChartPainter::RpmChartPainter(QString fontFamily) : _fontFamily(std::move(fontFamily)), _metrics(_fontFamily) {}

void RpmChartPainter::setSamples(std::span<const RpmChartPoint> samples) {
  _samples = samples;
  ++_revision;
  _window.reset();
}

void RpmChartPainter::setCurveVisibility(RpmCurveVisibility curves) {
  _curves = curves;
}

void RpmChartPainter::setPhaseOverlay(std::shared_ptr<const ChartPhaseOverlay> overlay) {
  _overlay = std::move(overlay);
}

void RpmChartPainter::setPhasesVisible(bool visible) {
  _phasesVisible = visible;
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

std::optional<RpmChartReadOut> RpmChartPainter::readOutAt(QSizeF canvasSize, QPointF pointer) {
  const RpmChartGeometry& geometry = geometryFor(canvasSize);
  return computeRpmChartReadOut(geometry, _sampleWindow(), _curves, pointer, _metrics);
}

void RpmChartPainter::_ensureLayer(QSizeF canvasSize, double devicePixelRatio, QRectF visible) {
  const CurvesKey curvesKey = _curvesKey(canvasSize, devicePixelRatio);
  const LayerKey layerKey{curvesKey, visible, _overlay.get(), _phasesVisible};
  if (_layerKey == layerKey) {
    return;
  }
  const RpmChartGeometry& geometry = geometryFor(canvasSize);
  if (_reducedKey != curvesKey) {
    _reduced = reduceRpmCurves(geometry, _sampleWindow(), _curves, devicePixelRatio);
    _reducedKey = curvesKey;
  }
  const QSize pixels(static_cast<int>(std::ceil(visible.width() * devicePixelRatio)),
                     static_cast<int>(std::ceil(visible.height() * devicePixelRatio)));
  if (_layer.size() != pixels) {
    _layer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
  }
  _layer.setDevicePixelRatio(devicePixelRatio);
  _layer.fill(Qt::transparent);
  if (geometry.hasPlotArea) {
    QPainter layerPainter(&_layer);
    layerPainter.translate(-visible.topLeft());
    if (_overlay && _phasesVisible) {
      drawPhaseBands(layerPainter, geometry, *_overlay);
    }
    drawRpmChartLayer(layerPainter, geometry, _reduced, _fontFamily, visible);
    if (_overlay) {
      drawFaultMarks(layerPainter, geometry, *_overlay);
    }
  }
  _layerKey = layerKey;
}

void RpmChartPainter::paint(QPainter& painter, QSizeF canvasSize, std::optional<QPointF> pointer, QRectF visible,
                            QRectF exposed) {
  const QRectF canvas(QPointF(0.0, 0.0), canvasSize);
  visible = visible.isEmpty() ? canvas : visible.intersected(canvas);
  if (visible.isEmpty()) {
    return;
  }
  const double devicePixelRatio = painter.device() != nullptr ? painter.device()->devicePixelRatio() : 1.0;
  _ensureLayer(canvasSize, devicePixelRatio, visible);
  const QRectF target = exposed.isEmpty() ? visible : exposed.intersected(visible);
  if (!target.isEmpty()) {
    const QRectF source((target.topLeft() - visible.topLeft()) * devicePixelRatio, target.size() * devicePixelRatio);
    painter.drawImage(target, _layer, source);
  }
  if (pointer) {
    if (const std::optional<RpmChartReadOut> readOut = readOutAt(canvasSize, *pointer)) {
      drawRpmChartReadOut(painter, *readOut, _fontFamily);
    }
  }
}

}  // namespace vorq
