#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "chart/rpm_curve.h"

namespace vorq {

// The part of a sample list one frame draws: the time window from the first to the last
// sample, the samples inside it ("visible": not earlier than the first one) and the largest
// value of each curve among them. Built in one pass; it refers to the list, which must outlive
// it unchanged.
class ChartSampleWindow {
 public:
  // An empty list spans 0 to 15 s so the axes still read sensibly.
  static constexpr std::int64_t kEmptyEndMs = 15'000;

  ChartSampleWindow() = default;
  static ChartSampleWindow of(std::span<const RpmChartPoint> samples);

  [[nodiscard]] std::int64_t startMs() const { return _startMs; }
  [[nodiscard]] std::int64_t endMs() const { return _endMs; }
  // Never below 1 ms, so the time axis can always be divided by it.
  [[nodiscard]] std::int64_t spanMs() const { return _spanMs; }

  [[nodiscard]] std::size_t visibleCount() const { return _allVisible ? _samples.size() : _visibleIndices.size(); }
  // The k-th visible sample, in list order.
  [[nodiscard]] const RpmChartPoint& visible(std::size_t k) const { return _samples[sampleIndex(k)]; }
  // Where the k-th visible sample sits in the whole list.
  [[nodiscard]] std::size_t sampleIndex(std::size_t k) const { return _allVisible ? k : _visibleIndices[k]; }
  // True when the visible times never decrease, which lets the chart search and reduce them.
  [[nodiscard]] bool timesOrdered() const { return _timesOrdered; }

  [[nodiscard]] std::optional<std::int64_t> largestValue(RpmCurve curve) const;
  // The largest value among the shown curves; none when no curve is shown or nothing is visible.
  [[nodiscard]] std::optional<std::int64_t> largestShownValue(RpmCurveVisibility curves) const;

 private:
  std::span<const RpmChartPoint> _samples;
  bool _allVisible = true;
  std::vector<std::size_t> _visibleIndices;
  bool _timesOrdered = true;
  std::int64_t _startMs = 0;
  std::int64_t _endMs = kEmptyEndMs;
  std::int64_t _spanMs = kEmptyEndMs;
  std::array<std::optional<std::int64_t>, kRpmCurves.size()> _largest{};
};

}  // namespace vorq
