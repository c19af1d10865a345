#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "chart/chart_cursors.h"
#include "chart/chart_panel_content.h"
#include "chart/chart_time_ticks.h"
#include "chart/kept_layer.h"
#include "chart/rpm_chart_geometry.h"

namespace vorq {

// A panel's plot inside its canvas: the same left and right edges as the RPM chart above it, so
// one time lines up through all of them, and a row at the top for the legend and the unit.
inline constexpr double kPanelPlotTop = 20.0;
inline constexpr double kPanelPlotBottomMargin = 6.0;

// A panel's own vertical scale: it always takes in zero and ends on whole steps of 1, 2 or 5
// times a power of ten, with at most four divisions, so the labels stay readable in a low panel.
struct ChartPanelScale {
  double low = 0.0;
  double high = 1.0;
  double step = 0.5;
  // From low to high; written with as many decimals as the step needs.
  std::vector<std::pair<double, QString>> ticks;
};

ChartPanelScale chartPanelScale(std::optional<std::pair<double, double>> valueRange);

// The smallest and largest value of a panel's curves and limit; none when nothing holds a value.
std::optional<std::pair<double, double>> chartPanelValueRange(const ChartPanelContent& content);

// Paints one panel under the RPM chart: its grid (the chart's time ticks and its own value
// steps), the curves, the DShot limit, the measuring cursors, and, fixed at the left of the
// view, the value labels with the unit, the panel's title and a small legend. The value range
// is found once per content and the curves are reduced once per canvas size and time axis, so
// scrolling a zoomed chart does not go through the rows again. Everything but the cursors is
// one picture of the visible part, keyed by all it is drawn from and kept as an image once it is
// painted twice (KeptLayer), so a moved cursor costs one image copy; the labels are kept apart,
// so a new live sample redraws the grid and the curves but no text.
class ChartPanelPainter {
 public:
  explicit ChartPanelPainter(QString fontFamily);

  // Shared and never changed after it is handed in.
  void setContent(std::shared_ptr<const ChartPanelContent> content);
  [[nodiscard]] const std::shared_ptr<const ChartPanelContent>& content() const { return _content; }
  [[nodiscard]] const ChartPanelScale& scale();

  // `timeAxis` is the RPM chart's geometry (for a canvas as wide as this one) and `timeTicks` its
  // ticks; `visible` is the part of the canvas on screen (all of it when empty). Only the cursors
  // are drawn afresh on every call.
  void paint(QPainter& painter, QSizeF canvasSize, const RpmChartGeometry& timeAxis,
             std::span<const ChartTimeTick> timeTicks, const ChartCursors& cursors, QRectF visible = {});

  // The panel's plot geometry: the time axis of `timeAxis` over this canvas's own height.
  [[nodiscard]] static RpmChartGeometry panelGeometry(QSizeF canvasSize, const RpmChartGeometry& timeAxis);

 private:
  struct ReducedKey {
    const ChartPanelContent* content = nullptr;
    QRectF plot;
    std::int64_t startMs = 0;
    std::int64_t spanMs = 1;
    double devicePixelRatio = 1.0;

    friend bool operator==(const ReducedKey&, const ReducedKey&) = default;
  };

  struct LayerKey {
    const ChartPanelContent* content = nullptr;
    QSizeF canvasSize;
    QRectF visible;
    QRectF plot;
    std::int64_t startMs = 0;
    std::int64_t spanMs = 1;
    bool drawsCurves = false;
    std::vector<double> timeGridXs;
    double devicePixelRatio = 1.0;

    friend bool operator==(const LayerKey&, const LayerKey&) = default;
  };

  // What the fixed labels are drawn from: they change far less often than the curves.
  struct LegendEntry {
    QString label;
    QRgb color = 0;

    friend bool operator==(const LegendEntry&, const LegendEntry&) = default;
  };
  struct LabelsKey {
    ChartPanel panel = ChartPanel::command;
    std::vector<LegendEntry> legend;
    std::vector<std::pair<double, QString>> ticks;
    double plotTop = 0.0;
    double plotBottom = 0.0;
    QRectF visible;
    double devicePixelRatio = 1.0;

    friend bool operator==(const LabelsKey&, const LabelsKey&) = default;
  };

  void _ensureReduced(const RpmChartGeometry& geometry, double devicePixelRatio);
  [[nodiscard]] double _yForValue(const RpmChartGeometry& geometry, double value);
  void _ensureLabels(const RpmChartGeometry& geometry, QRectF visible, double devicePixelRatio);
  void _drawScrollingPart(QPainter& painter, const RpmChartGeometry& geometry, std::span<const ChartTimeTick> timeTicks,
                          QRectF visible, double devicePixelRatio);
  void _drawCurves(QPainter& painter, const RpmChartGeometry& geometry, QRectF visible, double devicePixelRatio);
  void _drawLabels(QPainter& painter, const RpmChartGeometry& geometry, QRectF visible);
  void _drawTitleAndLegend(QPainter& painter, double left);

  QString _fontFamily;
  std::shared_ptr<const ChartPanelContent> _content;
  std::optional<ChartPanelScale> _scale;
  std::optional<ReducedKey> _reducedKey;
  std::vector<std::vector<QPointF>> _reduced;
  // Grid, curves and, copied in from `_labels`, the fixed labels: everything but the cursors.
  KeptLayer<LayerKey> _layer;
  std::optional<LabelsKey> _labelsKey;
  QImage _labels;
};

// A curve's points reduced to what one device pixel column can show: its first and last point
// and its lowest and highest one, in row order. Rows without a value are left out.
std::vector<QPointF> reducePanelCurve(const ChartPanelSeries& series, const RpmChartGeometry& geometry,
                                      const std::function<double(double)>& yForValue, double devicePixelRatio);

}  // namespace vorq
