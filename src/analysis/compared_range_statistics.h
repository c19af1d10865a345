#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/range_statistics.h"
#include "analysis/session_column_store.h"

namespace vorq::analysis {

// One compared session as the comparison's cursors read it: its columns and the shift that puts
// its times on the comparison's aligned time axis (aligned = elapsed + shiftUs).
struct ShiftedColumns {
  const SessionColumnStore* columns = nullptr;
  std::int64_t shiftUs = 0;
};

// The channel's value at the row nearest to the aligned time `alignedUs`. Absent when the time
// lies outside the session's recording, when the session lacks the channel or that row holds no
// value: a session that was not flying then has nothing to say there.
[[nodiscard]] std::optional<double> valueAtAlignedTime(const ShiftedColumns& session, std::string_view channelId,
                                                       std::int64_t alignedUs);

// The channel's figures over the aligned times [fromUs, toUs] (ends included): each session
// over its own rows, the range shifted back by its own shift. Absent when no row of the session
// falls in the range or none of them holds a value.
[[nodiscard]] std::optional<RangeStatistics> alignedRangeStatistics(const ShiftedColumns& session,
                                                                    std::string_view channelId, std::int64_t fromUs,
                                                                    std::int64_t toUs);

// One line of the comparison's range table: a figure and its text for each session, with the
// channel's unit, or "—" where the session has no figure.
struct ComparedRangeLine {
  std::string figure;
  std::vector<std::string> values;

  friend bool operator==(const ComparedRangeLine&, const ComparedRangeLine&) = default;
};

// The range table of a channel over [fromUs, toUs] of aligned time: min, max, mean, standard
// deviation, RMS and peak-to-peak, one column per session in the order given.
[[nodiscard]] std::vector<ComparedRangeLine> comparedRangeTable(std::span<const ShiftedColumns> sessions,
                                                                std::string_view channelId, std::int64_t fromUs,
                                                                std::int64_t toUs);

}  // namespace vorq::analysis
