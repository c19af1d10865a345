/*
 * Implements the click, drag and ordering rules of the two measuring cursors as const functions
 * that return a new ChartCursors and leave the receiver unchanged.
 */
#include "chart/chart_cursors.h"

#include <algorithm>

namespace vorq {

// With A unset, a click fills A and keeps any B already set.
ChartCursors ChartCursors::clicked(std::int64_t timeMs, bool shift) const {
  if (!a) {
    return {timeMs, b};
  }
  if (shift || !b) {
    return {a, timeMs};
  }
  return {timeMs, std::nullopt};
}

ChartCursors ChartCursors::draggedTo(CursorDrag drag, std::optional<std::int64_t> timeMs) const {
  switch (drag) {
    case CursorDrag::cursorA: return {timeMs, b};
    case CursorDrag::cursorB:
    // A range drag moves B just as a B drag does, while A stays where the press put it.
    case CursorDrag::range: return {a, timeMs};
    case CursorDrag::none:
    case CursorDrag::click: break;
  }
  return *this;
}

std::optional<std::pair<std::int64_t, std::int64_t>> ChartCursors::range() const {
  if (!a || !b) {
    return std::nullopt;
  }
  return std::pair{std::min(*a, *b), std::max(*a, *b)};
}

}  // namespace vorq
