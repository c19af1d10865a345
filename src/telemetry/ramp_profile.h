/*
 * Three ramp profiles, an array listing them in declaration order, and indexOf, which returns a
 * profile's position in that order.
 */
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace vorq {

enum class RampProfile {
  slow,
  normal,
  fast,
};

inline constexpr std::array kRampProfiles{RampProfile::slow, RampProfile::normal, RampProfile::fast};

std::string_view label(RampProfile profile);
std::string_view valueName(RampProfile profile);

// slow is 0, normal is 1 and fast is 2.
constexpr std::size_t indexOf(RampProfile profile) {
  return static_cast<std::size_t>(profile);
}

}  // namespace vorq
