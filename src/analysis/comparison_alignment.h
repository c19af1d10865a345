#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "analysis/compared_session.h"

namespace vorq {

// Which moment of every compared session is put at time 0, so their curves lie over each other.
enum class ComparisonAlignment { motorStart, recordingStart, steadyStart };

inline constexpr std::array<ComparisonAlignment, 3> kComparisonAlignments{
    ComparisonAlignment::motorStart, ComparisonAlignment::recordingStart, ComparisonAlignment::steadyStart};

// "arranque del motor", "inicio de la grabación", "entrada en régimen".
[[nodiscard]] std::string_view label(ComparisonAlignment alignment);
// The command line's name: "motor", "start", "steady".
[[nodiscard]] std::string_view commandName(ComparisonAlignment alignment);
[[nodiscard]] std::optional<ComparisonAlignment> alignmentNamed(std::string_view name);

struct SessionShift {
  // Added to every time of the session: its aligned time is `elapsed + shiftUs`.
  std::int64_t shiftUs = 0;
  // False when the session lacks the moment asked for (a motor that never started, a flight
  // never steady): it is then aligned on its recording start instead.
  bool anchored = true;
};

[[nodiscard]] SessionShift alignmentShift(const ComparedSession& session, ComparisonAlignment alignment);

}  // namespace vorq
