/*
 * Converts telemetry samples into the compact chart points, one per sample and in the same order.
 */
#include "chart/rpm_chart_point.h"

namespace vorq {

RpmChartPoint rpmChartPoint(const TelemetrySample& sample) {
  // Integer division by 1000 truncates toward zero, so a count of 2999 gives 2.
  return {.timeMs = sample.elapsed.count() / 1000,
          .targetRpm = sample.targetRpm,
          .measuredRpm = sample.measuredRpm,
          .opticalRpm = sample.opticalFilteredRpm};
}

RpmChartSeries rpmChartSeries(std::span<const TelemetrySample> samples) {
  RpmChartSeries series;
  // One allocation for the whole series.
  series.reserve(samples.size());
  for (const TelemetrySample& sample : samples) {
    series.push_back(rpmChartPoint(sample));
  }
  return series;
}

}  // namespace vorq
