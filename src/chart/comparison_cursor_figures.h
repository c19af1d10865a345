#pragma once

#include <optional>
#include <span>
#include <vector>

#include "analysis/compared_range_statistics.h"
#include "chart/chart_cursor_read_out.h"
#include "chart/chart_cursors.h"
#include "chart/comparison_rpm_painter.h"

namespace vorq {

// The read-out of the comparison's cursors, which stand on the aligned time: A, B and Δt as the
// session chart writes them, then for each session, in its colour, the measured RPM at A and at
// B (the row nearest to each cursor) and, with both, the change from A to B. A session that has
// no row at a cursor's time reads "—" there. Empty without cursors.
std::vector<CursorReadOutEntry> comparisonCursorReadOut(std::span<const ComparisonCurve> curves,
                                                        const ChartCursors& cursors);

// The figures of every session's measured RPM between the cursors, one column per session in
// the order of `curves`; none until both cursors are set. The cursors' whole milliseconds stand
// for the whole millisecond, as on the session chart.
std::optional<std::vector<analysis::ComparedRangeLine>> comparisonRangeTable(std::span<const ComparisonCurve> curves,
                                                                             const ChartCursors& cursors);

}  // namespace vorq
