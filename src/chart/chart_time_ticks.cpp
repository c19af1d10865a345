/*
 * Picks the time axis step and lays out its ticks. chartTimeTicks turns the view width into
 * milliseconds, measures the start and end labels and hands both to chooseTimeTickStep, which
 * searches niceTimeTickSteps; ticks then run from the first multiple of the step at or after the
 * start to the end of the span.
 */
#include "chart/chart_time_ticks.h"

#include <algorithm>
#include <cmath>

#include "chart/chart_tick_format.h"

namespace vorq {

namespace {

constexpr std::int64_t kSecondMs = 1'000;
constexpr std::int64_t kMinuteMs = 60'000;
constexpr std::int64_t kHourMs = 3'600'000;
// Free space between neighbouring labels.
constexpr double kLabelGap = 24.0;
// Asking for three labels per view never packs ticks tighter than this: on a canvas too narrow
// for them, three labels cannot be read anyway, and a long flight would get millions of ticks.
constexpr double kTightestTickPixels = 8.0;
constexpr int kLabelsPerView = 3;

// Integer division rounding towards minus infinity, for tick times before zero.
std::int64_t floorDiv(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  // Division truncates towards zero, so -2500 / 1000 gives -2; this turns it into -3, while an
  // exact multiple such as -2000 keeps -2.
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

double niceStep(double wanted) {
  // Example: wanted 340 gives power 100; factors 1 and 2 fall short and 5 yields 500.
  const double power = std::pow(10.0, std::floor(std::log10(wanted)));
  for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
    if (factor * power >= wanted * (1.0 - 1e-9)) {
      return factor * power;
    }
  }
  return 10.0 * power;
}

const std::vector<std::int64_t>& niceTimeTickSteps() {
  static const std::vector<std::int64_t> steps{100,
                                               200,
                                               500,
                                               kSecondMs,
                                               2 * kSecondMs,
                                               5 * kSecondMs,
                                               10 * kSecondMs,
                                               30 * kSecondMs,
                                               kMinuteMs,
                                               2 * kMinuteMs,
                                               5 * kMinuteMs,
                                               10 * kMinuteMs,
                                               30 * kMinuteMs,
                                               kHourMs,
                                               2 * kHourMs,
                                               5 * kHourMs,
                                               10 * kHourMs,
                                               24 * kHourMs};
  return steps;
}

std::int64_t chooseTimeTickStep(double viewMs, double viewPixels, double minimumSpacing, bool reachesMinuteForm) {
  const double msPerPixel = viewMs / std::max(viewPixels, 1.0);
  std::vector<std::int64_t> steps;
  for (const std::int64_t step : niceTimeTickSteps()) {
    if (!reachesMinuteForm || step >= kSecondMs) {
      steps.push_back(step);
    }
  }
  // The wanted step is the label spacing in milliseconds: 60 px at 50 ms per pixel needs 3000 ms,
  // so 5 s is chosen.
  const double wanted = minimumSpacing * msPerPixel;
  auto chosen =
      std::find_if(steps.begin(), steps.end(), [&](std::int64_t step) { return static_cast<double>(step) >= wanted; });
  if (chosen == steps.end()) {
    // Beyond a day: whole multiples of the largest step.
    const std::int64_t largest = steps.back();
    // Example: wanted 60 h over the 24 h step rounds up to 3, giving 72 h.
    return largest * static_cast<std::int64_t>(std::ceil(wanted / static_cast<double>(largest)));
  }
  // Steps down while fewer than three ticks fall in one view, but not once the smaller step would
  // be under 8 px wide: a 10 s view that chose 5 s moves to 2 s, which gives five.
  while (chosen != steps.begin() && viewMs / static_cast<double>(*chosen) < kLabelsPerView &&
         static_cast<double>(*std::prev(chosen)) / msPerPixel >= kTightestTickPixels) {
    --chosen;
  }
  return *chosen;
}

std::vector<ChartTimeTick> chartTimeTicks(const RpmChartGeometry& geometry, double viewWidth,
                                          const ChartTextMetrics& metrics) {
  std::vector<ChartTimeTick> ticks;
  if (!geometry.hasPlotArea) {
    return ticks;
  }
  const QRectF& plot = geometry.plot;
  // Clamped so a view narrower than the margins counts as one pixel and a view wider than the plot
  // as the plot.
  const double viewPixels = std::clamp(viewWidth - kPlotLeft - kPlotRightMargin, 1.0, plot.width());
  const double viewMs = viewPixels / plot.width() * static_cast<double>(geometry.spanMs);
  const double widestLabel = std::max(metrics.axisLabelSize(formatTimeTick(geometry.startMs)).width(),
                                      metrics.axisLabelSize(formatTimeTick(geometry.endMs)).width());
  const std::int64_t step =
      chooseTimeTickStep(viewMs, viewPixels, widestLabel + kLabelGap, geometry.endMs >= kMinuteMs);

  const double canvasWidth = geometry.canvasSize.width();
  const std::int64_t lastMs = geometry.startMs + geometry.spanMs;
  // The start rounded up to a multiple of the step: start 2300 ms with step 1000 gives
  // -floorDiv(-2300, 1000) = 3, so the first tick is at 3000 ms.
  for (std::int64_t tickMs = -floorDiv(-geometry.startMs, step) * step; tickMs <= lastMs; tickMs += step) {
    const double x = geometry.xForTime(tickMs);
    const QString text = formatTimeTick(tickMs);
    const QSizeF size = metrics.axisLabelSize(text);
    const QPointF anchor(x, plot.bottom() + kTimeLabelOffset);
    // The upper bound never drops below 0, so a label wider than the canvas starts at its left
    // edge.
    const double left = std::clamp(x - size.width() / 2.0, 0.0, std::max(0.0, canvasWidth - size.width()));
    ticks.push_back({tickMs,
                     QLineF(x, kPlotTop, x, plot.bottom()),
                     {text, anchor, QPointF(left, anchor.y() - size.height() / 2.0)}});
  }
  return ticks;
}

}  // namespace vorq
