/*
 * Computes the count, mean, M2, minimum and maximum of float or double runs in two passes,
 * skipping NaN as absent. It also merges two such summaries and turns one into population
 * statistics.
 */
#include "analysis/range_statistics.h"

#include <algorithm>
#include <cmath>

namespace vorq::analysis {
namespace {

template <typename T>
RangeMoments twoPassMoments(std::span<const T> values) {
  RangeMoments moments;
  double sum = 0.0;
  for (const T raw : values) {
    const auto value = static_cast<double>(raw);
    if (std::isnan(value)) {
      continue;
    }
    ++moments.count;
    sum += value;
    moments.min = std::min(moments.min, value);
    moments.max = std::max(moments.max, value);
  }
  // With no value, min stays +∞, max stays −∞ and mean stays 0. statistics() reports such a
  // summary as absent.
  if (moments.count == 0) {
    return moments;
  }
  const double count = static_cast<double>(moments.count);
  moments.mean = sum / count;
  // The second pass also sums the deviations: their square over n takes back what rounding
  // the mean put in (the corrected two-pass formula).
  double squares = 0.0;
  double deviations = 0.0;
  for (const T raw : values) {
    const auto value = static_cast<double>(raw);
    if (std::isnan(value)) {
      continue;
    }
    const double deviation = value - moments.mean;
    deviations += deviation;
    squares += deviation * deviation;
  }
  // Rounding can leave the difference a hair below zero. The clamp keeps the variance from going
  // negative under the square root.
  moments.m2 = std::max(0.0, squares - deviations * deviations / count);
  return moments;
}

}  // namespace

void RangeMoments::merge(const RangeMoments& other) {
  // Two empty summaries would divide by a zero total. An empty summary on either side leaves the
  // other one as it is.
  if (other.count == 0) {
    return;
  }
  if (count == 0) {
    *this = other;
    return;
  }
  const double ownCount = static_cast<double>(count);
  const double otherCount = static_cast<double>(other.count);
  const double total = ownCount + otherCount;
  // Example: {2 values, mean 1, M2 0} merged with {2 values, mean 3, M2 0} gives delta 2 and mean
  // 1 + 2 × 2/4 = 2. M2 = 4 × (2 × 2 / 4) = 4, which is the sum of squared deviations of 1, 1, 3,
  // 3 from 2.
  const double delta = other.mean - mean;
  mean += delta * (otherCount / total);
  m2 += other.m2 + delta * delta * (ownCount * otherCount / total);
  count += other.count;
  min = std::min(min, other.min);
  max = std::max(max, other.max);
}

std::optional<RangeStatistics> RangeMoments::statistics() const {
  if (count == 0) {
    return std::nullopt;
  }
  const double variance = m2 / static_cast<double>(count);
  RangeStatistics figures;
  figures.samples = count;
  figures.min = min;
  figures.max = max;
  figures.mean = mean;
  figures.standardDeviation = std::sqrt(variance);
  // The mean square is the squared mean plus the variance: two terms that never cancel.
  figures.rms = std::sqrt(mean * mean + variance);
  figures.peakToPeak = max - min;
  return figures;
}

RangeMoments momentsOf(std::span<const float> values) {
  return twoPassMoments(values);
}

RangeMoments momentsOf(std::span<const double> values) {
  return twoPassMoments(values);
}

}  // namespace vorq::analysis
