/*
 * Turns a window of chart samples into the point lists each shown RPM curve is stroked through.
 * reduceRpmCurves returns nothing when the geometry draws no curves or every curve is hidden,
 * gives each shown curve one point per sample when sample times are not ordered, and otherwise
 * hands the shown curves, in kRpmCurves order, to a ColumnReducer. The reducer walks the visible
 * samples once, tracking each curve's first, last, lowest and highest sample within the current
 * device pixel column. On every column change it emits those samples and the extremes' neighbours
 * as canvas points. Its _paths, _fields and _columns are parallel vectors indexed by the same
 * curve position.
 */
#include "chart/rpm_curve_reduction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace vorq {

namespace {

using SampleField = std::int64_t RpmChartPoint::*;

// Lets the hot loop read a curve's value through a member pointer instead of switching on the
// curve for every sample.
SampleField curveField(RpmCurve curve) {
  switch (curve) {
    case RpmCurve::target: return &RpmChartPoint::targetRpm;
    case RpmCurve::measured: return &RpmChartPoint::measuredRpm;
    case RpmCurve::optical: return &RpmChartPoint::opticalRpm;
  }
  // Reached only for a value outside the three enumerators; the function still returns a usable
  // field.
  return &RpmChartPoint::targetRpm;
}

// One curve's extremes within the current pixel column, as visible positions.
struct ColumnExtremes {
  // These positions are indices into the window's visible samples, not pixel coordinates.
  std::size_t first = 0;
  std::size_t lowest = 0;
  std::size_t highest = 0;
  std::size_t last = 0;
  std::int64_t lowestValue = 0;
  std::int64_t highestValue = 0;

  // Opens a column with one sample, which is then its first, last, lowest and highest at once.
  void start(std::size_t k, std::int64_t value) {
    first = lowest = highest = last = k;
    lowestValue = highestValue = value;
  }

  // Strict comparisons keep the earliest sample on a tie: values 5, 3, 3 leave the lowest at the
  // first 3.
  void add(std::size_t k, std::int64_t value) {
    if (value < lowestValue) {
      lowestValue = value;
      lowest = k;
    }
    if (value > highestValue) {
      highestValue = value;
      highest = k;
    }
    last = k;
  }
};

class ColumnReducer {
 public:
  // _msToX is plot pixels per millisecond, e.g. 800 px over 40000 ms gives 0.02.
  ColumnReducer(const RpmChartGeometry& geometry, const ChartSampleWindow& window, double devicePixelRatio)
      : _geometry(geometry),
        _window(window),
        _devicePixelRatio(devicePixelRatio),
        _msToX(geometry.plot.width() / static_cast<double>(geometry.spanMs)) {}

  // Every curve must be added before run; each call appends its path and its field at the same
  // index, and the path starts marked as ordered by x.
  void addCurve(RpmCurve curve) {
    _paths.push_back({curve, {}, true});
    _fields.push_back(curveField(curve));
  }

  std::vector<RpmCurvePath> run() {
    const std::size_t count = _window.visibleCount();
    _columns.resize(_paths.size());
    for (RpmCurvePath& path : _paths) {
      // Up to eight points per column, but rarely more than the samples themselves.
      path.points.reserve(std::min<std::size_t>(count, static_cast<std::size_t>(_deviceWidth()) * 8 + 16));
    }
    // The starting value does not matter, since the first sample always opens a column.
    std::int64_t currentColumn = 0;
    for (std::size_t k = 0; k < count; ++k) {
      const RpmChartPoint& sample = _window.visible(k);
      const std::int64_t column = _columnOf(sample.timeMs);
      // A new column closes the previous one for all curves before opening the next; the first
      // sample only opens.
      if (k == 0 || column != currentColumn) {
        if (k > 0) {
          _flush();
        }
        currentColumn = column;
        for (std::size_t c = 0; c < _fields.size(); ++c) {
          _columns[c].start(k, sample.*_fields[c]);
        }
        continue;
      }
      for (std::size_t c = 0; c < _fields.size(); ++c) {
        _columns[c].add(k, sample.*_fields[c]);
      }
    }
    // The last column never sees a change, so it is closed here; with no samples every path stays
    // empty.
    if (count > 0) {
      _flush();
    }
    // Moving out hands the paths over to the caller, leaving none in the reducer.
    return std::move(_paths);
  }

 private:
  // Device pixels, rounded up, plus one for a partly covered column: 400.5 px at ratio 2 gives
  // 802.
  [[nodiscard]] double _deviceWidth() const { return std::ceil(_geometry.plot.width() * _devicePixelRatio) + 1.0; }

  // The hot loop's version of the time-to-x mapping: one multiplication instead of a division.
  [[nodiscard]] std::int64_t _columnOf(std::int64_t timeMs) const {
    // Example: plot left 50, startMs 1000, timeMs 3000 and 0.02 px/ms give x = 90, column 180 at
    // ratio 2.
    const double x = _geometry.plot.left() + static_cast<double>(timeMs - _geometry.startMs) * _msToX;
    // Flooring, not truncation, puts x = -0.5 in column -1 rather than merging it into column 0.
    return static_cast<std::int64_t>(std::floor(x * _devicePixelRatio));
  }

  void _flush() {
    for (std::size_t c = 0; c < _fields.size(); ++c) {
      const ColumnExtremes& column = _columns[c];
      // The neighbours of the extremes keep the joins there (and so how far the stroke
      // reaches beyond them) exactly as the full polyline draws them.
      std::array<std::size_t, 8> kept{column.first,
                                      column.lowest,
                                      column.lowest > column.first ? column.lowest - 1 : column.first,
                                      std::min(column.lowest + 1, column.last),
                                      column.highest,
                                      column.highest > column.first ? column.highest - 1 : column.first,
                                      std::min(column.highest + 1, column.last),
                                      column.last};
      // Neighbours are clamped to first and last so they stay in the column; sorting restores
      // sample order and brings repeats together. Example: first 10, lowest 10, highest 14, last
      // 15 gives 10,10,10,11,13,14,15,15, emitted as 10, 11, 13, 14, 15.
      std::sort(kept.begin(), kept.end());
      std::vector<QPointF>& points = _paths[c].points;
      for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0 && kept[i] == kept[i - 1]) {
          continue;
        }
        const RpmChartPoint& sample = _window.visible(kept[i]);
        // Points go through the geometry's own mapping, so they land exactly where the full
        // polyline's do.
        points.emplace_back(_geometry.xForTime(sample.timeMs), _geometry.yForValue(sample.*_fields[c]));
      }
    }
  }

  // Held by reference: geometry and window must outlive the reducer, as they do for the local
  // reducer below.
  const RpmChartGeometry& _geometry;
  const ChartSampleWindow& _window;
  double _devicePixelRatio;
  double _msToX;
  std::vector<RpmCurvePath> _paths;
  std::vector<SampleField> _fields;
  std::vector<ColumnExtremes> _columns;
};

}  // namespace

// No reduction: one point per visible sample in window order, so x goes back wherever sample times
// do.
std::vector<QPointF> rpmCurvePoints(const RpmChartGeometry& geometry, const ChartSampleWindow& window, RpmCurve curve) {
  std::vector<QPointF> points;
  points.reserve(window.visibleCount());
  for (std::size_t k = 0; k < window.visibleCount(); ++k) {
    const RpmChartPoint& sample = window.visible(k);
    points.emplace_back(geometry.xForTime(sample.timeMs), geometry.yForValue(rpmCurveValue(sample, curve)));
  }
  return points;
}

std::vector<RpmCurvePath> reduceRpmCurves(const RpmChartGeometry& geometry, const ChartSampleWindow& window,
                                          RpmCurveVisibility curves, double devicePixelRatio) {
  const bool anyShown = curves.showTarget || curves.showMeasured || curves.showOptical;
  if (!geometry.drawsCurves || !anyShown) {
    return {};
  }
  // Unordered times cannot be split into columns, so each shown curve keeps every point and is
  // marked unordered.
  if (!window.timesOrdered()) {
    std::vector<RpmCurvePath> paths;
    for (const RpmCurve curve : kRpmCurves) {
      if (curves.shows(curve)) {
        paths.push_back({curve, rpmCurvePoints(geometry, window, curve), false});
      }
    }
    return paths;
  }
  ColumnReducer reducer(geometry, window, devicePixelRatio);
  for (const RpmCurve curve : kRpmCurves) {
    if (curves.shows(curve)) {
      reducer.addCurve(curve);
    }
  }
  return reducer.run();
}

}  // namespace vorq
