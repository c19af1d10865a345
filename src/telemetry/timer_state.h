#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace vorq {

// The declaration order is each value's index, and files store that index: never reorder.
enum class TimerState {
  safe,
  delay,
  acceleration,
  openFlight,
  finalWarning,
  descent,
  quickStop,
  governor,
  degraded,
  fault,
};

inline constexpr std::array kTimerStates{
    TimerState::safe,         TimerState::delay,   TimerState::acceleration, TimerState::openFlight,
    TimerState::finalWarning, TimerState::descent, TimerState::quickStop,    TimerState::governor,
    TimerState::degraded,     TimerState::fault,
};

// The Spanish text the screens show for the state.
std::string_view label(TimerState state);
// The value's own name as declared (`openFlight`).
std::string_view valueName(TimerState state);

constexpr std::size_t indexOf(TimerState state) {
  return static_cast<std::size_t>(state);
}

}  // namespace vorq
