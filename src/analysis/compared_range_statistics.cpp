/*
 * Maps the comparison's aligned time axis back onto each session's own elapsed times by
 * subtracting that session's shift, then reads its column store: one nearest value for a cursor,
 * range statistics for a span, and a text table across sessions. A session with no column store,
 * or one that lacks the channel, gives absent results, which the table writes as "—".
 */
#include "analysis/compared_range_statistics.h"

#include <algorithm>
#include <chrono>

#include "analysis/range_statistics_text.h"

namespace vorq::analysis {

std::optional<double> valueAtAlignedTime(const ShiftedColumns& session, std::string_view channelId,
                                         std::int64_t alignedUs) {
  if (session.columns == nullptr) {
    return std::nullopt;
  }
  const StoredColumn* column = session.columns->column(channelId);
  const std::span<const std::int64_t> times = session.columns->elapsedUs();
  // Aligned time is elapsed + shiftUs, so subtracting the shift gives the session's own time; for
  // example, aligned 5 000 µs with a shift of −2 000 µs reads elapsed 7 000 µs.
  const std::int64_t timeUs = alignedUs - session.shiftUs;
  if (column == nullptr || times.empty() || timeUs < times.front() || timeUs > times.back()) {
    return std::nullopt;
  }
  // The first row at or after the time, or the one before it when that one is nearer.
  auto row = static_cast<std::size_t>(std::lower_bound(times.begin(), times.end(), timeUs) - times.begin());
  // A tie goes to the earlier row: with rows at 100 and 200 µs and a time of 150 µs, both are 50
  // µs away and the row at 100 µs is read.
  if (row > 0 && (row == times.size() || timeUs - times[row - 1] <= times[row] - timeUs)) {
    --row;
  }
  return column->value(row);
}

std::optional<RangeStatistics> alignedRangeStatistics(const ShiftedColumns& session, std::string_view channelId,
                                                      std::int64_t fromUs, std::int64_t toUs) {
  using std::chrono::microseconds;
  if (session.columns == nullptr) {
    return std::nullopt;
  }
  return session.columns->statistics(channelId, microseconds(fromUs - session.shiftUs),
                                     microseconds(toUs - session.shiftUs));
}

std::vector<ComparedRangeLine> comparedRangeTable(std::span<const ShiftedColumns> sessions, std::string_view channelId,
                                                  std::int64_t fromUs, std::int64_t toUs) {
  std::vector<ComparedRangeLine> lines;
  // Every figure's line is made before any session is read, so each session adds exactly one entry
  // to every line and the table's columns stay in session order even where a session has no
  // figures.
  for (const RangeFigure figure : kRangeFigures) {
    lines.push_back({std::string(rangeFigureLabel(figure)), {}});
  }
  for (const ShiftedColumns& session : sessions) {
    const StoredColumn* column = session.columns != nullptr ? session.columns->column(channelId) : nullptr;
    const std::optional<RangeStatistics> figures =
        column != nullptr ? alignedRangeStatistics(session, channelId, fromUs, toUs) : std::nullopt;
    for (std::size_t i = 0; i < kRangeFigures.size(); ++i) {
      if (!figures) {
        lines[i].values.emplace_back("—");
        continue;
      }
      std::string text = rangeFigureText(*figures, kRangeFigures[i], *column);
      // The unit follows the figure after a single space, and only when the channel has one.
      const std::string_view unit = rangeUnitText(column->channel());
      if (!unit.empty()) {
        text.append(" ").append(unit);
      }
      lines[i].values.push_back(std::move(text));
    }
  }
  return lines;
}

}  // namespace vorq::analysis
