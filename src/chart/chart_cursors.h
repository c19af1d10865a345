#pragma once

#include <cstdint>
#include <optional>
#include <utility>

namespace vorq {

// What the held mouse button is doing on a chart: nothing, a press that may still become a
// click, moving one cursor line, or selecting a range under the plot from where it began.
enum class CursorDrag { none, click, cursorA, cursorB, range };

// The two measuring cursors of the chart, as sample times in milliseconds. A click sets A, the
// next click (or a shift-click) sets B; a click with both set starts over at A.
struct ChartCursors {
  std::optional<std::int64_t> a;
  std::optional<std::int64_t> b;

  [[nodiscard]] ChartCursors clicked(std::int64_t timeMs, bool shift) const;
  // The cursors once `drag` reaches `timeMs`: the dragged line follows, a range's far end (B)
  // does, and a press or no drag changes nothing. A line dragged where there is no time
  // (`nullopt`) is cleared.
  [[nodiscard]] ChartCursors draggedTo(CursorDrag drag, std::optional<std::int64_t> timeMs) const;
  // A and B in time order, once both are set.
  [[nodiscard]] std::optional<std::pair<std::int64_t, std::int64_t>> range() const;
  [[nodiscard]] bool empty() const { return !a && !b; }

  friend bool operator==(const ChartCursors&, const ChartCursors&) = default;
};

}  // namespace vorq
