#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace vorq::analysis {

struct Oscillation {
  double frequencyHz = 0.0;
  // The amplitude of the best-fitting sine: a steady sine of amplitude A reads as A.
  double amplitude = 0.0;
};

// The strongest periodic component of `values` after removing their mean, searched between
// two cycles per window and the Nyquist frequency of the typical sample step. `timesMs` are in
// milliseconds and never decrease (equal times are allowed); the samples need not be evenly
// spaced. Absent for fewer than four samples, a window of no length, or values that do not
// vary at all.
std::optional<Oscillation> dominantOscillation(std::span<const std::int32_t> timesMs, std::span<const float> values);

}  // namespace vorq::analysis
