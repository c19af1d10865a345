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
  const auto rank = static_cast<std::size_t>(std::clamp(std::ceil(percent * count / 100.0), 1.0, count));
  const auto nth = values.begin() + static_cast<std::ptrdiff_t>(rank - 1);
  std::nth_element(values.begin(), nth, values.end());
  return *nth;
}

std::optional<double> median(std::span<double> values) {
  if (values.empty()) {
    return std::nullopt;
  }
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
