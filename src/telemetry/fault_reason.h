#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace vorq {

// The declaration order is each value's index, and files store that index: never reorder.
enum class FaultReason {
  none,
  rpmTooLow,
  rpmTooHigh,
  telemetryLost,
  motorStopped,
  invalidConfiguration,
};

inline constexpr std::array kFaultReasons{
    FaultReason::none,          FaultReason::rpmTooLow,    FaultReason::rpmTooHigh,
    FaultReason::telemetryLost, FaultReason::motorStopped, FaultReason::invalidConfiguration,
};

std::string_view label(FaultReason reason);
std::string_view valueName(FaultReason reason);

constexpr std::size_t indexOf(FaultReason reason) {
  return static_cast<std::size_t>(reason);
}

}  // namespace vorq
