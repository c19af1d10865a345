/*
 * Scans a span of RPM chart samples once and caches what later lookups need. It records the first
 * and last times, a span of at least one millisecond, and whether the visible times never
 * decrease. It also records which samples count as visible and the largest value of each curve. A
 * sample earlier than the first one's time is left out of the visibility list and of all the
 * maxima.
 */
#include "chart/chart_sample_window.h"

#include <algorithm>

namespace vorq {

ChartSampleWindow ChartSampleWindow::of(std::span<const RpmChartPoint> samples) {
  ChartSampleWindow window;
  window._samples = samples;
  if (samples.empty()) {
    return window;
  }
  window._startMs = samples.front().timeMs;
  window._endMs = samples.back().timeMs;
  // The floor of 1 keeps the span nonzero for a single sample or equal times.
  window._spanMs = std::max<std::int64_t>(window._endMs - window._startMs, 1);

  // Seeded from the first sample, which can never be earlier than itself and so is always visible.
  std::int64_t largestTarget = samples.front().targetRpm;
  std::int64_t largestMeasured = samples.front().measuredRpm;
  std::int64_t largestOptical = samples.front().opticalRpm;
  std::int64_t previousMs = window._startMs;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const RpmChartPoint& sample = samples[i];
    const std::int64_t timeMs = sample.timeMs;
    if (timeMs < window._startMs) {
      // Only a device clock that restarted mid-list gets here; from now on the visible
      // samples are listed explicitly.
      if (window._allVisible) {
        window._allVisible = false;
        window._visibleIndices.reserve(samples.size());
        // Every sample before i passed the check, so indices 0 through i-1 are filled in before
        // index lists take over.
        for (std::size_t j = 0; j < i; ++j) {
          window._visibleIndices.push_back(j);
        }
      }
      continue;
    }
    if (!window._allVisible) {
      window._visibleIndices.push_back(i);
    }
    window._timesOrdered = window._timesOrdered && timeMs >= previousMs;
    previousMs = timeMs;
    largestTarget = std::max(largestTarget, sample.targetRpm);
    largestMeasured = std::max(largestMeasured, sample.measuredRpm);
    largestOptical = std::max(largestOptical, sample.opticalRpm);
  }
  window._largest = {largestTarget, largestMeasured, largestOptical};
  return window;
}

std::optional<std::int64_t> ChartSampleWindow::largestValue(RpmCurve curve) const {
  // Indexes by the enum's value, so the curve order must match the order `_largest` is filled in:
  // target, measured, optical.
  return _largest[static_cast<std::size_t>(curve)];
}

std::optional<std::int64_t> ChartSampleWindow::largestShownValue(RpmCurveVisibility curves) const {
  std::optional<std::int64_t> largest;
  for (const RpmCurve curve : kRpmCurves) {
    const std::optional<std::int64_t> value = largestValue(curve);
    // Hidden curves and curves with no value are skipped; on a tie the earlier curve's value is
    // kept.
    if (curves.shows(curve) && value && (!largest || *value > *largest)) {
      largest = value;
    }
  }
  return largest;
}

}  // namespace vorq
