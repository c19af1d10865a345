/*
 * Draws one stacked panel under the RPM chart on that chart's time axis: a value scale worked out
 * from the content, grid lines, the zero and bottom axes, the dashed DShot limit, the curves and
 * the cursors. Curves are first reduced to a few points per device-pixel column, so long sessions
 * draw quickly. ChartPanelPainter caches the scale, the reduced curves, a rendered label image and
 * a composited layer, each keyed on what it depends on, and setContent drops them when the content
 * pointer changes. paint is the entry point; the cursors are drawn over the cached layer on every
 * call.
 */
#include "chart/chart_panel_painter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QFontMetricsF>

#include "chart/chart_cursor_drawing.h"
#include "chart/chart_text_metrics.h"
#include "chart/chart_time_ticks.h"
#include "chart/chart_white.h"

namespace vorq {

namespace {

// At most four intervals between ticks; chartPanelScale widens the step until the snapped range
// fits.
constexpr int kMostDivisions = 4;
constexpr double kPanelCurveWidth = 1.0;
// Points per drawPolyline call; consecutive pieces share one point so the line stays joined.
constexpr std::size_t kPiecePoints = 32;
constexpr double kLegendGap = 14.0;
constexpr double kSwatchWidth = 14.0;
// The row above the plot that holds the title, the legend and the unit.
constexpr double kTopRowY = 2.0;
constexpr double kTitleOpacity = 0.87;
constexpr double kTitleGap = 22.0;

// Enough decimals to show the step: 0.1 gives one and 0.05 gives ceil(1.30) = 2. The 1e-9 keeps an
// exact power of ten such as 0.1 from rounding up to an extra decimal through floating error.
QString tickText(double value, double step) {
  const int decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
  // No "-0" for a tick that only rounds to zero.
  const double shown = std::abs(value) < step / 2.0 ? 0.0 : value;
  return QString::number(shown, 'f', decimals);
}

// Places text by its top-left corner rather than its baseline, by adding the font's ascent.
void drawTextAt(QPainter& painter, const QString& text, QPointF topLeft) {
  const QFontMetricsF metrics(painter.font());
  painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), text);
}

// One device-pixel column of a curve: the sample indices and points of its first, lowest, highest
// and last samples.
struct ColumnPoints {
  std::int64_t column = std::numeric_limits<std::int64_t>::min();
  std::size_t first = 0;
  std::size_t lowest = 0;
  std::size_t highest = 0;
  std::size_t last = 0;
  QPointF firstPoint;
  QPointF lowestPoint;
  QPointF highestPoint;
  QPointF lastPoint;
};

// Emits the first point, then the two extremes in index order, then the last point. An extreme
// that is the first or last point, or the same as the extreme before it, is dropped, so a column
// yields one to four points in sample order. For example, first 10, highest 11, lowest 13 and last
// 15 give points 10, 11, 13, 15.
void flush(const ColumnPoints& column, std::vector<QPointF>& points) {
  points.push_back(column.firstPoint);
  const bool lowestFirst = column.lowest <= column.highest;
  const std::array<std::pair<std::size_t, QPointF>, 2> extremes{
      {{lowestFirst ? column.lowest : column.highest, lowestFirst ? column.lowestPoint : column.highestPoint},
       {lowestFirst ? column.highest : column.lowest, lowestFirst ? column.highestPoint : column.lowestPoint}}};
  std::size_t previous = column.first;
  for (const auto& [index, point] : extremes) {
    if (index != previous && index != column.last) {
      points.push_back(point);
      previous = index;
    }
  }
  if (column.last != column.first) {
    points.push_back(column.lastPoint);
  }
}

}  // namespace

// The scale always takes in zero: values from 120 to 300 are scaled from 0 to 300. A flat range is
// given one unit of height, and a missing range becomes 0 to 1.
ChartPanelScale chartPanelScale(std::optional<std::pair<double, double>> valueRange) {
  const auto [lowest, highest] = valueRange.value_or(std::pair{0.0, 1.0});
  const double low = std::min(lowest, 0.0);
  double high = std::max(highest, 0.0);
  if (high - low <= 0.0) {
    high = low + 1.0;
  }
  double step = niceStep((high - low) / kMostDivisions);
  ChartPanelScale scale;
  for (;;) {
    scale.low = std::floor(low / step) * step;
    scale.high = std::ceil(high / step) * step;
    // Snapping the ends outward to whole steps can add a division; while there are more than four,
    // the step grows and the ends are snapped again.
    if (std::llround((scale.high - scale.low) / step) <= kMostDivisions) {
      break;
    }
    step = niceStep(step * 1.5);
  }
  scale.step = step;
  // llround absorbs floating error in the division, so the last tick lands on scale.high.
  const long long divisions = std::llround((scale.high - scale.low) / step);
  for (long long i = 0; i <= divisions; ++i) {
    const double value = scale.low + static_cast<double>(i) * step;
    scale.ticks.emplace_back(value, tickText(value, step));
  }
  return scale;
}

// Includes the limit so the dashed line stays inside the scale. Returns nullopt when no finite
// value exists, for example with no curves or only NaN, and chartPanelScale then spans 0 to 1.
std::optional<std::pair<double, double>> chartPanelValueRange(const ChartPanelContent& content) {
  double lowest = std::numeric_limits<double>::infinity();
  double highest = -std::numeric_limits<double>::infinity();
  const auto take = [&](double value) {
    if (std::isfinite(value)) {
      lowest = std::min(lowest, value);
      highest = std::max(highest, value);
    }
  };
  for (const ChartPanelCurve& curve : content.curves) {
    for (std::size_t i = 0; i < curve.series->size(); ++i) {
      take(curve.series->value(i));
    }
  }
  if (content.limit) {
    take(*content.limit);
  }
  if (lowest > highest) {
    return std::nullopt;
  }
  return std::pair{lowest, highest};
}

// Each device-pixel column keeps its first, last, lowest and highest points, so the polyline looks
// the same as one through every sample. A column closes as soon as a point falls into a different
// pixel. Points come out in series order, and _drawCurves relies on their x increasing.
std::vector<QPointF> reducePanelCurve(const ChartPanelSeries& series, const RpmChartGeometry& geometry,
                                      const std::function<double(double)>& yForValue, double devicePixelRatio) {
  std::vector<QPointF> points;
  ColumnPoints column;
  bool started = false;
  for (std::size_t i = 0; i < series.size(); ++i) {
    const double value = series.value(i);
    const std::int64_t timeMs = series.timeMs(i);
    // Like the RPM curves: nothing before the chart's first sample.
    if (!std::isfinite(value) || timeMs < geometry.startMs) {
      continue;
    }
    const QPointF point(geometry.xForTime(timeMs), yForValue(value));
    // Columns are device pixels rather than logical ones, so a high-DPI screen keeps its finer
    // detail: at ratio 2, x values 10.2 and 10.6 fall in pixels 20 and 21.
    const auto pixel = static_cast<std::int64_t>(std::floor(point.x() * devicePixelRatio));
    if (!started || pixel != column.column) {
      if (started) {
        flush(column, points);
      }
      started = true;
      // A column's first point also starts as its lowest, highest and last point.
      column = {pixel, i, i, i, i, point, point, point, point};
      continue;
    }
    // y grows downwards: the lowest value has the largest y.
    if (point.y() > column.lowestPoint.y()) {
      column.lowest = i;
      column.lowestPoint = point;
    }
    if (point.y() < column.highestPoint.y()) {
      column.highest = i;
      column.highestPoint = point;
    }
    column.last = i;
    column.lastPoint = point;
  }
  if (started) {
    flush(column, points);
  }
  return points;
}

ChartPanelPainter::ChartPanelPainter(QString fontFamily) : _fontFamily(std::move(fontFamily)) {}

// Compares pointers: passing the same content object again keeps every cache. Any other object,
// even one with equal contents, clears the scale, the reduced curves and the layer.
void ChartPanelPainter::setContent(std::shared_ptr<const ChartPanelContent> content) {
  if (content == _content) {
    return;
  }
  _content = std::move(content);
  _scale.reset();
  _reducedKey.reset();
  _reduced.clear();
  _layer.forget();
}

// Computed lazily once per content, because it does not depend on the geometry.
const ChartPanelScale& ChartPanelPainter::scale() {
  if (!_scale) {
    _scale = chartPanelScale(_content ? chartPanelValueRange(*_content) : std::nullopt);
  }
  return *_scale;
}

// Keeps the RPM chart's x mapping, start and span, and replaces only the vertical extent, so ticks
// and cursors line up across panels. Curves are drawn only where the RPM chart draws them and the
// panel has room.
RpmChartGeometry ChartPanelPainter::panelGeometry(QSizeF canvasSize, const RpmChartGeometry& timeAxis) {
  RpmChartGeometry geometry = timeAxis;
  geometry.canvasSize = canvasSize;
  geometry.plot = QRectF(QPointF(timeAxis.plot.left(), kPanelPlotTop),
                         QPointF(timeAxis.plot.right(), canvasSize.height() - kPanelPlotBottomMargin));
  geometry.hasPlotArea = geometry.plot.width() > 0.0 && geometry.plot.height() > 0.0;
  geometry.drawsCurves = timeAxis.drawsCurves && geometry.hasPlotArea;
  return geometry;
}

// A linear map with scale.low at the plot's bottom and scale.high at its top. chartPanelScale
// always makes high greater than low, so the divisor is never zero.
double ChartPanelPainter::_yForValue(const RpmChartGeometry& geometry, double value) {
  const ChartPanelScale& panelScale = scale();
  return geometry.plot.bottom() -
         geometry.plot.height() * (value - panelScale.low) / (panelScale.high - panelScale.low);
}

// The reduction is redone only when the content, the plot rectangle, the time window or the pixel
// ratio changes.
void ChartPanelPainter::_ensureReduced(const RpmChartGeometry& geometry, double devicePixelRatio) {
  const ReducedKey key{_content.get(), geometry.plot, geometry.startMs, geometry.spanMs, devicePixelRatio};
  if (_reducedKey == key) {
    return;
  }
  _reduced.clear();
  if (_content) {
    const auto yForValue = [this, &geometry](double value) { return _yForValue(geometry, value); };
    for (const ChartPanelCurve& curve : _content->curves) {
      _reduced.push_back(reducePanelCurve(*curve.series, geometry, yForValue, devicePixelRatio));
    }
  }
  _reducedKey = key;
}

void ChartPanelPainter::paint(QPainter& painter, QSizeF canvasSize, const RpmChartGeometry& timeAxis,
                              std::span<const ChartTimeTick> timeTicks, const ChartCursors& cursors, QRectF visible) {
  const QRectF canvas(QPointF(0.0, 0.0), canvasSize);
  // An empty visible rectangle means the whole canvas; otherwise it is clipped to the canvas, and
  // nothing is drawn when the clip leaves nothing.
  visible = visible.isEmpty() ? canvas : visible.intersected(canvas);
  const RpmChartGeometry geometry = panelGeometry(canvasSize, timeAxis);
  if (visible.isEmpty() || !geometry.hasPlotArea || !_content) {
    return;
  }
  // Without a paint device the ratio falls back to 1.
  const double devicePixelRatio = painter.device() != nullptr ? painter.device()->devicePixelRatio() : 1.0;
  // The layer is redrawn only when one of these values changes, including the x of each time grid
  // line. A cursor move alone reuses it, because the cursors are drawn on top afterwards.
  LayerKey key{_content.get(),  geometry.canvasSize,  visible, geometry.plot,   geometry.startMs,
               geometry.spanMs, geometry.drawsCurves, {},      devicePixelRatio};
  key.timeGridXs.reserve(timeTicks.size());
  for (const ChartTimeTick& tick : timeTicks) {
    key.timeGridXs.push_back(tick.gridLine.x1());
  }
  _layer.paint(painter, key, visible, visible, devicePixelRatio, [&](QPainter& layerPainter) {
    // The labels are brought up to date before the copy below, so the image always matches this
    // view.
    _ensureLabels(geometry, visible, devicePixelRatio);
    _drawScrollingPart(layerPainter, geometry, timeTicks, visible, devicePixelRatio);
    // The labels lie in two strips the curves never reach: left of the value axis, and the row
    // above the plot. Copying just those keeps a new live sample from blending the whole view.
    const double axisRight = kPlotLeft + visible.left() + 1.0;
    for (const QRectF& strip : {QRectF(QPointF(visible.left(), 0.0), QPointF(axisRight, visible.bottom())),
                                QRectF(QPointF(axisRight, 0.0), QPointF(visible.right(), kPanelPlotTop))}) {
      // The label image covers exactly the visible area at this ratio, so the source rectangle is
      // offset from visible's top-left and scaled to device pixels.
      layerPainter.drawImage(
          strip, _labels,
          QRectF((strip.topLeft() - visible.topLeft()) * devicePixelRatio, strip.size() * devicePixelRatio));
    }
  });
  drawChartCursors(painter, geometry, cursors, _fontFamily, visible);
}

// The label image is redrawn only when the panel, legend, ticks, plot top and bottom, visible area
// or ratio changes. The limit's legend entry has colour 0, because it is drawn as a dashed white
// line.
void ChartPanelPainter::_ensureLabels(const RpmChartGeometry& geometry, QRectF visible, double devicePixelRatio) {
  LabelsKey key{_content->panel,        {},      scale().ticks,   geometry.plot.top(),
                geometry.plot.bottom(), visible, devicePixelRatio};
  for (const ChartPanelCurve& curve : _content->curves) {
    key.legend.push_back({curve.label, curve.color.rgba()});
  }
  if (_content->limit) {
    key.legend.push_back({_content->limitLabel, 0});
  }
  if (_labelsKey == key) {
    return;
  }
  // The image is cleared to the visible area's size, and the translation makes canvas coordinates
  // land inside it.
  QPainter labelsPainter(&clearedImage(_labels, visible, devicePixelRatio));
  labelsPainter.translate(-visible.topLeft());
  _drawLabels(labelsPainter, geometry, visible);
  _labelsKey = std::move(key);
}

void ChartPanelPainter::_drawScrollingPart(QPainter& painter, const RpmChartGeometry& geometry,
                                           std::span<const ChartTimeTick> timeTicks, QRectF visible,
                                           double devicePixelRatio) {
  // The value axis sits at a fixed offset from the view's left edge, and the scrolling part is
  // clipped to the right of it, so grid and curves never pass under the labels.
  const double axisX = kPlotLeft + visible.left();
  const QRectF& plot = geometry.plot;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setClipRect(QRectF(QPointF(axisX, 0.0), QPointF(geometry.canvasSize.width(), geometry.canvasSize.height())),
                      Qt::IntersectClip);
  const ChartPanelScale& panelScale = scale();
  // Horizontal grid lines at every value tick, then vertical ones at the RPM chart's time ticks.
  painter.setPen(QPen(white(0.08), 1.0));
  for (const auto& [value, text] : panelScale.ticks) {
    const double y = _yForValue(geometry, value);
    painter.drawLine(QLineF(plot.left(), y, plot.right(), y));
  }
  for (const ChartTimeTick& tick : timeTicks) {
    painter.drawLine(QLineF(tick.gridLine.x1(), plot.top(), tick.gridLine.x1(), plot.bottom()));
  }
  // A zero line is drawn only when the scale goes below zero; otherwise zero is the bottom edge
  // drawn next.
  if (panelScale.low < 0.0) {
    const double zeroY = _yForValue(geometry, 0.0);
    painter.setPen(QPen(white(0.28), 1.0));
    painter.drawLine(QLineF(plot.left(), zeroY, plot.right(), zeroY));
  }
  painter.setPen(QPen(white(0.28), 1.0));
  painter.drawLine(QLineF(plot.left(), plot.bottom(), plot.right(), plot.bottom()));
  if (_content->limit) {
    const double y = _yForValue(geometry, *_content->limit);
    painter.setPen(QPen(white(0.6), 1.0, Qt::DashLine));
    painter.drawLine(QLineF(plot.left(), y, plot.right(), y));
  }
  if (geometry.drawsCurves) {
    _drawCurves(painter, geometry, visible, devicePixelRatio);
  }
  painter.restore();
}

// What stays at the left of the view: the value labels, the unit over them, the left axis, the
// title and the legend.
void ChartPanelPainter::_drawLabels(QPainter& painter, const RpmChartGeometry& geometry, QRectF visible) {
  // Everything here is offset by the view's left edge, so the labels stay in place while the
  // canvas scrolls beneath them.
  const double axisOffset = visible.left();
  const double axisX = kPlotLeft + axisOffset;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(chartAxisLabelFont(_fontFamily));
  const QFontMetricsF metrics(painter.font());
  painter.setPen(white(0.68));
  for (const auto& [value, text] : scale().ticks) {
    const double y = _yForValue(geometry, value);
    const double width = metrics.horizontalAdvance(text);
    // Tick labels are right-aligned to kRpmLabelX and centred vertically on their grid line.
    drawTextAt(painter, text, QPointF(kRpmLabelX + axisOffset - width, y - metrics.height() / 2.0));
  }
  const QString unit = chartPanelUnit(_content->panel);
  // The unit sits in the top row, right-aligned like the tick labels.
  drawTextAt(painter, unit, QPointF(kRpmLabelX + axisOffset - metrics.horizontalAdvance(unit), kTopRowY));
  painter.setPen(QPen(white(0.28), 1.0));
  painter.drawLine(QLineF(axisX, geometry.plot.top(), axisX, geometry.plot.bottom()));
  _drawTitleAndLegend(painter, axisX + 6.0);
}

void ChartPanelPainter::_drawCurves(QPainter& painter, const RpmChartGeometry& geometry, QRectF visible,
                                    double devicePixelRatio) {
  // The reduced points stay in canvas coordinates, so a change of visible area alone only changes
  // which slice is drawn.
  _ensureReduced(geometry, devicePixelRatio);
  const QRectF& plot = geometry.plot;
  painter.setClipRect(plot, Qt::IntersectClip);
  for (std::size_t c = 0; c < _reduced.size(); ++c) {
    const std::vector<QPointF>& points = _reduced[c];
    // Only what reaches the view goes to QPainter; the points are ordered by x.
    const auto byX = [](const QPointF& point, double x) { return point.x() < x; };
    // Binary searches find the first point at or after the left edge (the axis or the plot,
    // whichever lies further right) and the first point at or past the view's right edge.
    auto first = std::lower_bound(points.begin(), points.end(), std::max(kPlotLeft + visible.left(), plot.left()), byX);
    auto last = std::lower_bound(first, points.end(), visible.right(), byX);
    // One extra point on each side keeps the segments that cross the edges.
    first = first == points.begin() ? first : first - 1;
    last = last == points.end() ? last : last + 1;
    QPen pen(_content->curves[c].color, kPanelCurveWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    painter.setPen(pen);
    // Short pieces: QPainter's stroker slows down badly as one path grows.
    for (auto piece = first; last - piece >= 2; piece += kPiecePoints - 1) {
      const auto end = std::min(last, piece + static_cast<std::ptrdiff_t>(kPiecePoints));
      painter.drawPolyline(&*piece, static_cast<int>(end - piece));
      if (end == last) {
        break;
      }
    }
  }
}

// The title leads the top row, a little brighter than the labels, and the legend follows it.
void ChartPanelPainter::_drawTitleAndLegend(QPainter& painter, double left) {
  // metrics measures the label font and is taken before the title turns it demi-bold; save and
  // restore return the painter to the label font and pen.
  const QFontMetricsF metrics(painter.font());
  double x = left;
  const QString title = chartPanelTitle(_content->panel);
  painter.save();
  QFont titleFont = painter.font();
  titleFont.setWeight(QFont::DemiBold);
  painter.setFont(titleFont);
  painter.setPen(white(kTitleOpacity));
  drawTextAt(painter, title, QPointF(x, kTopRowY));
  x += QFontMetricsF(titleFont).horizontalAdvance(title) + kTitleGap;
  painter.restore();

  // Swatches are centred on the mid-height of the text row.
  const double legendMiddle = kTopRowY + metrics.height() / 2.0;
  const auto legendEntry = [&](const QString& label, const QPen& swatch) {
    painter.setPen(swatch);
    painter.drawLine(QLineF(x, legendMiddle, x + kSwatchWidth, legendMiddle));
    painter.setPen(white(0.68));
    drawTextAt(painter, label, QPointF(x + kSwatchWidth + 4.0, kTopRowY));
    // Each entry moves x on by the swatch, its gap, the label's width and the legend gap; the
    // entries never wrap.
    x += kSwatchWidth + 4.0 + metrics.horizontalAdvance(label) + kLegendGap;
  };
  for (const ChartPanelCurve& curve : _content->curves) {
    legendEntry(curve.label, QPen(curve.color, 3.0, Qt::SolidLine, Qt::FlatCap));
  }
  if (_content->limit) {
    legendEntry(_content->limitLabel, QPen(white(0.6), 1.0, Qt::DashLine));
  }
}

}  // namespace vorq
