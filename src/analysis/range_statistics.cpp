#include "analysis/range_statistics.h"

#include <algorithm>
#include <cmath>

#include "analysis/encoded_values.h"

namespace vorq::analysis {

template <typename T>
RangeMoments momentsOf(EncodedValues<T> head, EncodedValues<T> tail) {
  RangeMoments moments;
  double sum = 0.0;
  const auto firstPass = [&](EncodedValues<T> values) {
    for (std::size_t row = 0; row < values.size(); ++row) {
      const double value = values[row];
      if (std::isnan(value)) {
        continue;
      }
      ++moments.count;
      sum += value;
      moments.min = std::min(moments.min, value);
      moments.max = std::max(moments.max, value);
    }
  };
  firstPass(head);
  firstPass(tail);
  if (moments.count == 0) {
    return moments;
  }
  const double count = static_cast<double>(moments.count);
  moments.mean = sum / count;
  // The second pass also sums the deviations: their square over n takes back what rounding
  // the mean put in (the corrected two-pass formula).
  double squares = 0.0;
  double deviations = 0.0;
  const auto secondPass = [&](EncodedValues<T> values) {
    for (std::size_t row = 0; row < values.size(); ++row) {
      const double value = values[row];
      if (std::isnan(value)) {
        continue;
      }
      const double deviation = value - moments.mean;
      deviations += deviation;
      squares += deviation * deviation;
    }
  };
  secondPass(head);
  secondPass(tail);
  moments.m2 = std::max(0.0, squares - deviations * deviations / count);
  return moments;
}

template <typename T>
RangeMoments momentsOf(EncodedValues<T> values) {
  return momentsOf(values, EncodedValues<T>{{}, values.divisor});
}

template RangeMoments momentsOf(EncodedValues<float>);
template RangeMoments momentsOf(EncodedValues<double>);
template RangeMoments momentsOf(EncodedValues<std::int32_t>);
template RangeMoments momentsOf(EncodedValues<std::uint8_t>);
template RangeMoments momentsOf(EncodedValues<float>, EncodedValues<float>);
template RangeMoments momentsOf(EncodedValues<double>, EncodedValues<double>);
template RangeMoments momentsOf(EncodedValues<std::int32_t>, EncodedValues<std::int32_t>);
template RangeMoments momentsOf(EncodedValues<std::uint8_t>, EncodedValues<std::uint8_t>);

void RangeMoments::merge(const RangeMoments& other) {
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
  return momentsOf(EncodedValues<float>{values});
}

RangeMoments momentsOf(std::span<const double> values) {
  return momentsOf(EncodedValues<double>{values});
}

}  // namespace vorq::analysis
