#pragma once

#include <cstdint>
#include <vector>

#include <QLineF>
#include <QSizeF>

#include "chart/chart_text_metrics.h"
#include "chart/rpm_chart_geometry.h"

namespace vorq {

// The time axis: ticks at whole multiples of one "nice" step, chosen for the part of the time
// range one view shows, so a zoomed chart keeps readable labels wherever it is scrolled.

// The steps ticks may take, in milliseconds, smallest first: 0.1, 0.2, 0.5, 1, 2, 5, 10, 30 s,
// then whole minutes and hours.
const std::vector<std::int64_t>& niceTimeTickSteps();

// The step for a view that shows `viewMs` milliseconds on `viewPixels` pixels: the smallest
// step whose labels stand at least `minimumSpacing` pixels apart, made smaller again when fewer
// than three labels would fall in any view. Labels in the minute form ("1:05") only show whole
// seconds, so when the range reaches a minute (`reachesMinuteForm`) no step under 1 s is taken.
std::int64_t chooseTimeTickStep(double viewMs, double viewPixels, double minimumSpacing, bool reachesMinuteForm);

// Any axis's step: 1, 2 or 5 times a power of ten, the smallest not below `wanted` (> 0). A
// `wanted` above one of them only by rounding error, one part in a billion, still takes it.
double niceStep(double wanted);

struct ChartTimeTick {
  std::int64_t timeMs = 0;
  QLineF gridLine;
  ChartAxisLabel label;
};

// Every tick of the chart's whole time range, for views `viewWidth` pixels wide (the canvas
// width when the chart is not zoomed). Labels are centred under their tick but kept inside the
// canvas, so the last one is never cut off at the right edge.
std::vector<ChartTimeTick> chartTimeTicks(const RpmChartGeometry& geometry, double viewWidth,
                                          const ChartTextMetrics& metrics);

}  // namespace vorq
