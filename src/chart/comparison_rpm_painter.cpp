/*
 * Paints the comparison chart and supplies the mapping that places cursors on it.
 * comparisonChartFrame derives the plot rectangle and the shifted sessions' common time span;
 * paintComparisonChart draws the RPM and time grid with that frame, then reduces each session's
 * measured RPM, and the first session's target, to a low–high envelope per pixel column drawn as
 * one path.
 */
#include "chart/comparison_rpm_painter.h"

#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "chart/chart_tick_format.h"
#include "chart/chart_time_ticks.h"
#include "chart/rpm_curve.h"

namespace vorq {
namespace {

constexpr double kLeftMargin = 64.0;
constexpr double kBottomMargin = 26.0;
constexpr double kTopMargin = 8.0;
constexpr double kRightMargin = 12.0;

// The grid cuts the RPM axis into at most this many steps, and the time axis into at most that.
constexpr double kMostRpmSteps = 6.0;
constexpr double kMostTimeSteps = 8.0;

// Starts inverted, low above high, so a pixel column no row fell into can be told apart and
// skipped.
struct Envelope {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
};

// The lowest and highest value of the column in each pixel column of the plot.
std::vector<Envelope> envelope(const analysis::SessionColumnStore& columns, const analysis::StoredColumn& column,
                               std::int64_t shiftUs, ComparisonTimeSpan span, int width) {
  std::vector<Envelope> pixels(static_cast<std::size_t>(std::max(width, 1)));
  // Maps the span's start to column 0 and its end to column width - 1; the span counts at least 1
  // µs so an empty span does not divide by zero.
  const double scale =
      static_cast<double>(width - 1) / static_cast<double>(std::max<std::int64_t>(span.toUs - span.fromUs, 1));
  const std::span<const std::int64_t> times = columns.elapsedUs();
  for (std::size_t row = 0; row < times.size(); ++row) {
    const double value = column.at(row);
    // Rows without a value (NaN) leave no mark in any column.
    if (std::isnan(value)) continue;
    const auto x = static_cast<std::size_t>(
        std::clamp(std::lround(static_cast<double>(times[row] + shiftUs - span.fromUs) * scale), 0L, long(width - 1)));
    pixels[x].low = std::min(pixels[x].low, value);
    pixels[x].high = std::max(pixels[x].high, value);
  }
  return pixels;
}

void drawEnvelope(QPainter& painter, const std::vector<Envelope>& pixels, const QRectF& plot, double topRpm) {
  QPainterPath path;
  bool started = false;
  const auto y = [&](double rpm) { return plot.bottom() - rpm / topRpm * plot.height(); };
  for (std::size_t x = 0; x < pixels.size(); ++x) {
    // Empty columns are skipped, so the path runs straight from the last filled column to the next
    // one across a gap.
    if (pixels[x].low > pixels[x].high) continue;
    const double left = plot.left() + static_cast<double>(x);
    if (!started) {
      path.moveTo(left, y(pixels[x].low));
      started = true;
    } else {
      path.lineTo(left, y(pixels[x].low));
    }
    // Each filled column adds a vertical stroke from its low to its high; the next column's line
    // starts from its own low.
    if (pixels[x].high != pixels[x].low) path.lineTo(left, y(pixels[x].high));
  }
  painter.drawPath(path);
}

double highestRpm(std::span<const ComparisonCurve> curves) {
  double highest = 0.0;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const auto& columns = *curves[i].columns;
    for (const char* id : {"motor.measured_rpm", "motor.target_rpm"}) {
      // Only the first session's target counts towards the scale, matching the single target curve
      // the chart draws.
      if (std::string_view(id) == "motor.target_rpm" && i > 0) continue;
      if (const auto statistics = columns.statistics(id, columns.allRows())) {
        highest = std::max(highest, statistics->max);
      }
    }
  }
  return highest;
}

}  // namespace

QColor comparisonColor(std::size_t index) {
  static const std::array<QColor, 6> kColors{QColor(0x18, 0xFF, 0xFF), QColor(0xFF, 0x40, 0x81),
                                             QColor(0xEE, 0xFF, 0x41), QColor(0xB3, 0x88, 0xFF),
                                             QColor(0x69, 0xF0, 0xAE), QColor(0x44, 0x8A, 0xFF)};
  // Indices wrap around after six, so the seventh session shares the reference's colour.
  return kColors[index % kColors.size()];
}

ComparisonTimeSpan comparisonTimeSpan(std::span<const ComparisonCurve> curves) {
  std::optional<ComparisonTimeSpan> span;
  for (const ComparisonCurve& curve : curves) {
    // Sessions without columns or rows leave the span alone; with none at all it stays {0, 0}.
    if (!curve.columns || curve.columns->rowCount() == 0) continue;
    const std::int64_t from = curve.columns->elapsedUs(0) + curve.shiftUs;
    const std::int64_t to = curve.columns->elapsedUs(curve.columns->rowCount() - 1) + curve.shiftUs;
    span = span ? ComparisonTimeSpan{std::min(span->fromUs, from), std::max(span->toUs, to)}
                : ComparisonTimeSpan{from, to};
  }
  return span.value_or(ComparisonTimeSpan{});
}

double ComparisonChartFrame::xForTime(std::int64_t timeMs) const {
  const double spanUs = static_cast<double>(std::max<std::int64_t>(span.toUs - span.fromUs, 1));
  // Times come in milliseconds and the span is in microseconds, hence the factor 1000; the divisor
  // is at least 1 µs.
  return plot.left() + static_cast<double>(timeMs * 1000 - span.fromUs) / spanUs * plot.width();
}

std::int64_t ComparisonChartFrame::timeAt(double x) const {
  // Positions left or right of the plot give the span's ends; a plot without width gives its
  // start.
  const double fraction = plot.width() > 0.0 ? std::clamp((x - plot.left()) / plot.width(), 0.0, 1.0) : 0.0;
  const double timeUs = static_cast<double>(span.fromUs) + fraction * static_cast<double>(span.toUs - span.fromUs);
  return std::llround(timeUs / 1000.0);
}

ComparisonChartFrame comparisonChartFrame(const QRectF& area, std::span<const ComparisonCurve> curves) {
  return {.plot = area.adjusted(kLeftMargin, kTopMargin, -kRightMargin, -kBottomMargin),
          .span = comparisonTimeSpan(curves)};
}

void paintComparisonChart(QPainter& painter, const QRectF& area, std::span<const ComparisonCurve> curves,
                          const ComparisonChartLook& look) {
  const ComparisonChartFrame frame = comparisonChartFrame(area, curves);
  const QRectF plot = frame.plot;
  // Returns before save(), so a plot under 2 px either way leaves the painter untouched.
  if (plot.width() < 2.0 || plot.height() < 2.0) return;
  const ComparisonTimeSpan span = frame.span;
  // Example: a highest RPM of 10 000 gives a top of 10 800; with no data the top is still 1000, so
  // the scale never divides by zero.
  const double topRpm = std::max(1000.0, highestRpm(curves) * 1.08);

  painter.save();
  painter.setFont(look.font);
  painter.setRenderHint(QPainter::Antialiasing, true);

  // Grid and labels: RPM up the left, seconds of the aligned time along the bottom.
  const double rpmStep = niceStep(topRpm / kMostRpmSteps);
  // Example: 10 800 / 6 = 1800 takes the 2000 step, giving lines at 0, 2000 up to 10 000.
  for (double rpm = 0.0; rpm <= topRpm; rpm += rpmStep) {
    const double y = plot.bottom() - rpm / topRpm * plot.height();
    painter.setPen(QPen(look.grid, 1.0));
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    painter.setPen(look.text);
    painter.drawText(QRectF(area.left(), y - 10.0, kLeftMargin - 8.0, 20.0), Qt::AlignRight | Qt::AlignVCenter,
                     formatRpmTick(std::llround(rpm)));
  }
  const double spanMs = std::max(1.0, static_cast<double>(span.toUs - span.fromUs) / 1000.0);
  const double timeStep = niceStep(spanMs / kMostTimeSteps);
  // The first time line is the first step multiple at or after the span's start.
  for (double ms = std::ceil(static_cast<double>(span.fromUs) / 1000.0 / timeStep) * timeStep;
       ms <= static_cast<double>(span.toUs) / 1000.0; ms += timeStep) {
    const double x = plot.left() + (ms - static_cast<double>(span.fromUs) / 1000.0) / spanMs * plot.width();
    painter.setPen(QPen(look.grid, 1.0));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    painter.setPen(look.text);
    painter.drawText(QRectF(x - 40.0, plot.bottom() + 4.0, 80.0, kBottomMargin - 4.0), Qt::AlignHCenter | Qt::AlignTop,
                     formatTimeTick(std::llround(ms)));
  }

  // From here on curves are clipped to the plot; the labels drawn above lie outside it.
  painter.setClipRect(plot);
  const int width = static_cast<int>(plot.width());
  // Sessions are drawn last to first, so the reference at index 0 ends up on top of the others.
  for (std::size_t i = curves.size(); i-- > 0;) {
    const ComparisonCurve& curve = curves[i];
    if (!curve.columns) continue;
    if (const analysis::StoredColumn* measured = curve.columns->column("motor.measured_rpm")) {
      painter.setPen(QPen(curve.color, 1.5));
      drawEnvelope(painter, envelope(*curve.columns, *measured, curve.shiftUs, span, width), plot, topRpm);
    }
  }
  if (!curves.empty() && curves.front().columns) {
    if (const analysis::StoredColumn* target = curves.front().columns->column("motor.target_rpm")) {
      painter.setPen(QPen(rpmCurveColor(RpmCurve::target), 1.5, Qt::DashLine));
      drawEnvelope(painter, envelope(*curves.front().columns, *target, curves.front().shiftUs, span, width), plot,
                   topRpm);
    }
  }
  // Undoes the clip, font and antialiasing set above.
  painter.restore();
}

}  // namespace vorq
