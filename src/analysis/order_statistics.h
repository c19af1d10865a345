#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vorq::analysis {

// Both reorder `values` in place (a partial sort, linear on average) and are absent for an
// empty span.

// The nearest-rank percentile: the smallest value with at least `percent` % of the values at
// or below it.
std::optional<double> nearestRankPercentile(std::span<double> values, double percent);

// The middle value, or the mean of the two middle values for an even count.
std::optional<double> median(std::span<double> values);

// Gathers values for nearestRankPercentile without a list of them all: whole numbers from 0
// to 65,535 (every DShot command) are counted in a table, anything else is kept aside.
class PercentileCounter {
 public:
  // Inline: the analysis adds a value for most rows of a flight. The cast and back is the
  // whole-number test, cheaper than a rounding call on processors without one.
  void add(double value) {
    if (value >= 0.0 && value < static_cast<double>(kCounted) && !_counts.empty()) {
      const auto index = static_cast<std::uint32_t>(value);
      if (static_cast<double>(index) == value) {
        ++_count;
        ++_counts[index];
        return;
      }
    }
    _addFirstOrOther(value);
  }
  [[nodiscard]] std::size_t count() const { return _count; }
  // The same answer nearestRankPercentile gives for the values added.
  [[nodiscard]] std::optional<double> nearestRank(double percent);

 private:
  static constexpr std::size_t kCounted = 65'536;
  void _addFirstOrOther(double value);
  std::vector<std::uint32_t> _counts;
  std::vector<double> _others;
  std::size_t _count = 0;
};

}  // namespace vorq::analysis
