#pragma once

#include <optional>
#include <span>

namespace vorq::analysis {

// Both reorder `values` in place (a partial sort, linear on average) and are absent for an
// empty span.

// The nearest-rank percentile: the smallest value with at least `percent` % of the values at
// or below it.
std::optional<double> nearestRankPercentile(std::span<double> values, double percent);

// The middle value, or the mean of the two middle values for an even count.
std::optional<double> median(std::span<double> values);

}  // namespace vorq::analysis
