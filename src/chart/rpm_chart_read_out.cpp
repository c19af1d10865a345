/*
 * Finds the visible sample nearest in time to the pointer and lays out the read-out around it: a
 * cursor line through that sample, a marker per shown curve, and a box of text lines placed beside
 * the cursor and kept inside the plot. nearestVisibleSample is also used by
 * RpmChartPainter::sampleTimeAt. paintedBounds gives the area a pointer move must repaint.
 */
#include "chart/rpm_chart_read_out.h"

#include <algorithm>
#include <cmath>

#include "chart/chart_tick_format.h"

namespace vorq {

namespace {

constexpr double kBoxGap = 12.0;
constexpr double kBoxHorizontalPadding = 10.0;
constexpr double kBoxVerticalPadding = 8.0;

std::uint64_t timeDistance(std::int64_t a, std::int64_t b) {
  // The difference is taken in unsigned arithmetic, so even INT64_MAX against INT64_MIN yields
  // 2^64 − 1 without signed overflow.
  return a > b ? static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b)
               : static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a);
}

std::int64_t visibleTime(const ChartSampleWindow& window, std::size_t k) {
  return window.visible(k).timeMs;
}

// First visible position whose time is not below `timeMs`; the times must be ordered.
std::size_t firstVisibleAtOrAfter(const ChartSampleWindow& window, std::int64_t timeMs) {
  std::size_t low = 0;
  std::size_t high = window.visibleCount();
  // This is a lower-bound search. It returns visibleCount() when every time is below `timeMs`.
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (visibleTime(window, middle) < timeMs) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

}  // namespace

std::size_t nearestVisibleSample(const ChartSampleWindow& window, std::int64_t timeMs) {
  const std::size_t count = window.visibleCount();
  // Unordered times force a linear scan over every visible sample, starting from position 0.
  if (!window.timesOrdered()) {
    std::size_t chosen = 0;
    std::uint64_t best = timeDistance(visibleTime(window, 0), timeMs);
    for (std::size_t k = 1; k < count; ++k) {
      const std::uint64_t distance = timeDistance(visibleTime(window, k), timeMs);
      if (distance < best) {  // strictly closer: on a tie the earlier sample stays
        best = distance;
        chosen = k;
      }
    }
    return chosen;
  }
  const std::size_t after = firstVisibleAtOrAfter(window, timeMs);
  if (after == 0) {
    return 0;
  }
  const std::int64_t beforeMs = visibleTime(window, after - 1);
  // For times 10, 20, 20, 30 and a target of 22, `after` is 3 (30) and the sample before it is 20.
  // Its distance of 2 is no more than 8, so the search runs again for 20 and returns position 1,
  // the first of the two. When `after` equals count, every time is earlier, and the last time's
  // first occurrence is taken.
  if (after == count || timeDistance(beforeMs, timeMs) <= timeDistance(visibleTime(window, after), timeMs)) {
    // Several samples may share that time: the first of them is the earliest.
    return firstVisibleAtOrAfter(window, beforeMs);
  }
  return after;
}

QRectF RpmChartReadOut::paintedBounds() const {
  // Half a pixel of antialiasing around the cursor line and the box border.
  QRectF bounds = QRectF(cursorLine.p1(), cursorLine.p2()).normalized().adjusted(-1.0, -1.0, 1.0, 1.0);
  for (const ReadOutMarker& marker : markers) {
    // A marker's reach is its radius plus the same 1 px margin.
    const double reach = kMarkerRadius + 1.0;
    bounds |= QRectF(marker.center - QPointF(reach, reach), marker.center + QPointF(reach, reach));
  }
  return bounds | box.adjusted(-1.0, -1.0, 1.0, 1.0);
}

std::optional<RpmChartReadOut> computeRpmChartReadOut(const RpmChartGeometry& geometry, const ChartSampleWindow& window,
                                                      RpmCurveVisibility curves, QPointF pointer,
                                                      const ChartTextMetrics& metrics) {
  if (!geometry.drawsCurves) {
    return std::nullopt;
  }
  const QRectF& plot = geometry.plot;
  // This is the same pointer-to-time mapping as sampleTimeAt, so both pick the same sample.
  const double pointerX = std::clamp(pointer.x(), kPlotLeft, std::max(kPlotLeft, plot.right()));
  const std::int64_t offsetMs =
      std::llround((pointerX - kPlotLeft) / plot.width() * static_cast<double>(geometry.spanMs));
  const std::size_t visibleIndex = nearestVisibleSample(window, geometry.startMs + offsetMs);
  const RpmChartPoint& sample = window.visible(visibleIndex);

  RpmChartReadOut readOut;
  // Maps the position among visible samples back to the position in the whole list.
  readOut.sampleIndex = window.sampleIndex(visibleIndex);
  readOut.timeMs = sample.timeMs;
  // The cursor snaps to the chosen sample's time rather than staying at the pointer's x.
  readOut.cursorX = kPlotLeft + plot.width() * static_cast<double>(readOut.timeMs - geometry.startMs) /
                                    static_cast<double>(geometry.spanMs);
  readOut.cursorLine = QLineF(readOut.cursorX, kPlotTop, readOut.cursorX, plot.bottom());

  std::vector<std::pair<QColor, QString>> entries;
  // The time line always comes first in white. Then comes one line per shown curve, in kRpmCurves
  // order.
  entries.emplace_back(QColor(Qt::white), QStringLiteral("Tiempo  ") + formatTimeTick(readOut.timeMs));
  for (const RpmCurve curve : kRpmCurves) {
    if (!curves.shows(curve)) {
      continue;
    }
    const std::int64_t value = rpmCurveValue(sample, curve);
    entries.emplace_back(rpmCurveColor(curve),
                         rpmCurveReadOutLabel(curve) + QString::number(value) + QStringLiteral(" rpm"));
    readOut.markers.push_back({rpmCurveColor(curve), QPointF(readOut.cursorX, geometry.yForValue(value))});
  }

  double widest = 0.0;
  for (const auto& entry : entries) {
    widest = std::max(widest, metrics.readOutLineWidth(entry.second));
  }
  const double boxWidth = widest + 2.0 * kBoxHorizontalPadding;
  const double boxHeight = kReadOutLineHeight * static_cast<double>(entries.size()) + 2.0 * kBoxVerticalPadding;
  // The box goes 12 px right of the cursor unless it would pass plot.right(). With the cursor at
  // 500, a 120 px box and the plot ending at 558, 632 exceeds 558, so the box moves to 500 − 120 −
  // 12 = 368.
  double boxLeft = readOut.cursorX + kBoxGap;
  if (boxLeft + boxWidth > plot.right()) {
    boxLeft = readOut.cursorX - boxWidth - kBoxGap;
  }
  // A box wider than the plot is pinned to kPlotLeft.
  boxLeft = std::clamp(boxLeft, kPlotLeft, std::max(kPlotLeft, plot.right() - boxWidth));
  // Vertically the box follows the pointer 12 px lower, clamped the same way inside the plot.
  const double boxTop = std::clamp(pointer.y() + kBoxGap, kPlotTop, std::max(kPlotTop, plot.bottom() - boxHeight));
  readOut.box = QRectF(boxLeft, boxTop, boxWidth, boxHeight);

  double lineTop = boxTop + kBoxVerticalPadding;
  // Each text is moved out of `entries`, which is not used afterwards.
  for (auto& [color, text] : entries) {
    readOut.lines.push_back({color, std::move(text), QPointF(boxLeft + kBoxHorizontalPadding, lineTop)});
    lineTop += kReadOutLineHeight;
  }
  return readOut;
}

}  // namespace vorq
