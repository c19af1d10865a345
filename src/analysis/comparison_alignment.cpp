/*
 * Names the alignment choices for the viewer and the command line, and turns a session's chosen
 * anchor into the shift that puts that anchor at aligned time 0. alignmentNamed matches only the
 * command-line names and returns absent for any other text.
 */
#include "analysis/comparison_alignment.h"

namespace vorq {

std::string_view label(ComparisonAlignment alignment) {
  switch (alignment) {
    case ComparisonAlignment::motorStart: return "arranque del motor";
    case ComparisonAlignment::recordingStart: return "inicio de la grabación";
    case ComparisonAlignment::steadyStart: return "entrada en régimen";
  }
  // Reached only by a value outside the enum's three cases; the empty view is returned then.
  return {};
}

std::string_view commandName(ComparisonAlignment alignment) {
  switch (alignment) {
    case ComparisonAlignment::motorStart: return "motor";
    case ComparisonAlignment::recordingStart: return "start";
    case ComparisonAlignment::steadyStart: return "steady";
  }
  return {};
}

std::optional<ComparisonAlignment> alignmentNamed(std::string_view name) {
  for (const ComparisonAlignment alignment : kComparisonAlignments) {
    if (commandName(alignment) == name) return alignment;
  }
  return std::nullopt;
}

SessionShift alignmentShift(const ComparedSession& session, ComparisonAlignment alignment) {
  std::optional<std::int64_t> anchor;
  switch (alignment) {
    case ComparisonAlignment::motorStart: anchor = session.motorStartUs; break;
    case ComparisonAlignment::recordingStart: anchor = session.recordingStartUs; break;
    case ComparisonAlignment::steadyStart: anchor = session.steadyStartUs; break;
  }
  // The shift is the anchor negated: a motor start at 3 000 000 µs gives a shift of −3 000 000 µs,
  // so that sample lands at aligned 0. Without the anchor the recording start is used, and
  // anchored is false so callers can tell.
  return anchor ? SessionShift{.shiftUs = -*anchor, .anchored = true}
                : SessionShift{.shiftUs = -session.recordingStartUs, .anchored = false};
}

}  // namespace vorq
