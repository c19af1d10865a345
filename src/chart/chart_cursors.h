#pragma once

#include <cstdint>
#include <optional>
#include <utility>

namespace vorq {

// The two measuring cursors of the chart, as sample times in milliseconds. A click sets A, the
// next click (or a shift-click) sets B; a click with both set starts over at A.
struct ChartCursors {
  std::optional<std::int64_t> a;
  std::optional<std::int64_t> b;

  [[nodiscard]] ChartCursors clicked(std::int64_t timeMs, bool shift) const;
  // A and B in time order, once both are set.
  [[nodiscard]] std::optional<std::pair<std::int64_t, std::int64_t>> range() const;
  [[nodiscard]] bool empty() const { return !a && !b; }

  friend bool operator==(const ChartCursors&, const ChartCursors&) = default;
};

}  // namespace vorq
