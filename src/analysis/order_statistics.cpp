/*
 * Nearest-rank percentiles and medians, found by partially sorting a span in place or, in
 * PercentileCounter, from a count table of whole values 0..65,535 plus a side list of all other
 * values that nearestRank walks in ascending order.
 */
#include "analysis/order_statistics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vorq::analysis {

std::optional<double> nearestRankPercentile(std::span<double> values, double percent) {
  if (values.empty()) {
    return std::nullopt;
  }
  const auto count = static_cast<double>(values.size());
  // The rank is 1-based: with 20 values at 95 %, ceil(19) = 19, so index 18. Percents at or below
  // 0 clamp to the smallest value, and those above 100 clamp to the largest.
  const auto rank = static_cast<std::size_t>(std::clamp(std::ceil(percent * count / 100.0), 1.0, count));
  const auto nth = values.begin() + static_cast<std::ptrdiff_t>(rank - 1);
  std::nth_element(values.begin(), nth, values.end());
  return *nth;
}

// The first counted value allocates the table; anything else is kept aside.
void PercentileCounter::_addFirstOrOther(double value) {
  ++_count;
  // A whole value in range reaches this line only while the table is still empty, so the first one
  // allocates it. NaN, negatives, fractions and values from 65,536 up go to the side list.
  if (value >= 0.0 && value < static_cast<double>(kCounted) && std::trunc(value) == value) {
    if (_counts.empty()) {
      _counts.resize(kCounted);
    }
    ++_counts[static_cast<std::size_t>(value)];
  } else {
    _others.push_back(value);
  }
}

std::optional<double> PercentileCounter::nearestRank(double percent) {
  if (_count == 0) {
    return std::nullopt;
  }
  const auto count = static_cast<double>(_count);
  const auto rank = static_cast<std::size_t>(std::clamp(std::ceil(percent * count / 100.0), 1.0, count));
  // Walk the counted values and the sorted others together, smallest first.
  std::sort(_others.begin(), _others.end());
  std::size_t seen = 0;
  std::size_t other = 0;
  // Side values are never whole numbers below 65,536, so each falls strictly between two slots.
  // For example, {1, 1, 2.5, 3} at 75 % gives rank 3, which is reached by 2.5 just before slot 3.
  for (std::size_t value = 0; value < _counts.size(); ++value) {
    for (; other < _others.size() && _others[other] < static_cast<double>(value); ++other) {
      if (++seen == rank) {
        return _others[other];
      }
    }
    seen += _counts[value];
    if (seen >= rank) {
      return static_cast<double>(value);
    }
  }
  for (; other < _others.size(); ++other) {
    if (++seen == rank) {
      return _others[other];
    }
  }
  return std::nullopt;
}

std::optional<double> median(std::span<double> values) {
  if (values.empty()) {
    return std::nullopt;
  }
  // For five values, half is 2, the middle one. For four values, it is the upper of the two
  // middles.
  const std::size_t half = values.size() / 2;
  const auto upper = values.begin() + static_cast<std::ptrdiff_t>(half);
  std::nth_element(values.begin(), upper, values.end());
  if (values.size() % 2 == 1) {
    return *upper;
  }
  // After nth_element everything before `upper` is at most it: the lower middle is their largest.
  const double lower = *std::max_element(values.begin(), upper);
  return (lower + *upper) / 2.0;
}

}  // namespace vorq::analysis
