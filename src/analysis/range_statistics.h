#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

namespace vorq::analysis {

// A half-open run of rows, [first, end).
struct RowRange {
  std::size_t first = 0;
  std::size_t end = 0;

  [[nodiscard]] bool empty() const { return end <= first; }
  [[nodiscard]] std::size_t size() const { return empty() ? 0 : end - first; }
  friend bool operator==(const RowRange&, const RowRange&) = default;
};

// The figures of one channel over a range, counting only the rows that hold a value.
struct RangeStatistics {
  std::size_t samples = 0;
  double min = 0.0;
  double max = 0.0;
  double mean = 0.0;
  // Population standard deviation: divided by the number of values, not one less.
  double standardDeviation = 0.0;
  double rms = 0.0;
  double peakToPeak = 0.0;
};

// Count, mean, sum of squared deviations (M2), minimum and maximum of a run of values. Two
// runs merge with Chan's formula, which keeps the deviations exact to a few ulps however long
// the runs are; sums of squares would lose the spread of a 20,000 RPM signal that varies by a
// few RPM.
struct RangeMoments {
  std::uint64_t count = 0;
  double mean = 0.0;
  double m2 = 0.0;
  double min = std::numeric_limits<double>::infinity();
  double max = -std::numeric_limits<double>::infinity();

  void merge(const RangeMoments& other);
  // Absent when the run held no value.
  [[nodiscard]] std::optional<RangeStatistics> statistics() const;
};

// The moments of the values present (not NaN) in a run, two passes over it.
RangeMoments momentsOf(std::span<const float> values);
RangeMoments momentsOf(std::span<const double> values);

}  // namespace vorq::analysis
