#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "container/large_allocation.h"
#include "telemetry/telemetry_sample.h"

namespace vorq {

// What the chart draws of one sample: its time and the three RPM curves. A whole flight of
// two million samples fits in 64 MB this way, where full samples would take six times that,
// and obtaining that much fresh memory alone would hold the window up for a second.
struct RpmChartPoint {
  // Whole milliseconds, the sub-millisecond part dropped.
  std::int64_t timeMs = 0;
  std::int64_t targetRpm = 0;
  std::int64_t measuredRpm = 0;
  // The filtered optical RPM.
  std::int64_t opticalRpm = 0;

  friend bool operator==(const RpmChartPoint&, const RpmChartPoint&) = default;
};

// The samples of one chart, oldest first.
using RpmChartSeries = std::vector<RpmChartPoint, LargeAllocator<RpmChartPoint>>;

RpmChartPoint rpmChartPoint(const TelemetrySample& sample);
RpmChartSeries rpmChartSeries(std::span<const TelemetrySample> samples);

}  // namespace vorq
