#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <type_traits>

#include "analysis/range_statistics.h"

namespace vorq::analysis {

// A column's values as stored, with the rule that reads one back as a double (NaN when the
// row holds no value):
// - float and double: as they are, NaN for absent;
// - std::uint8_t: small whole numbers (booleans, enumerations, small counts), 255 for absent;
// - std::int32_t: whole numbers, or reals with few decimals scaled by `divisor` (a power of
//   ten), the smallest int32 for absent. The division is exact to the last bit: a value is
//   stored this way only when dividing gives back the very double it was.
template <typename T>
struct EncodedValues {
  std::span<const T> values;
  double divisor = 1.0;

  static constexpr T kAbsent = std::is_floating_point_v<T>         ? std::numeric_limits<T>::quiet_NaN()
                               : std::numeric_limits<T>::is_signed ? std::numeric_limits<T>::min()
                                                                   : std::numeric_limits<T>::max();

  [[nodiscard]] std::size_t size() const { return values.size(); }
  [[nodiscard]] double operator[](std::size_t row) const {
    const T raw = values[row];
    if constexpr (std::is_floating_point_v<T>) {
      return static_cast<double>(raw);
    } else if constexpr (std::is_same_v<T, std::uint8_t>) {
      return raw == kAbsent ? std::numeric_limits<double>::quiet_NaN() : static_cast<double>(raw);
    } else {
      return raw == kAbsent ? std::numeric_limits<double>::quiet_NaN() : static_cast<double>(raw) / divisor;
    }
  }
  [[nodiscard]] EncodedValues subspan(std::size_t first, std::size_t count) const {
    return {values.subspan(first, count), divisor};
  }
};

// The moments of the values present in a run, two passes over it; for the four stored types.
template <typename T>
RangeMoments momentsOf(EncodedValues<T> values);
// The same over two runs taken together (the two ends of a range).
template <typename T>
RangeMoments momentsOf(EncodedValues<T> head, EncodedValues<T> tail);

}  // namespace vorq::analysis
