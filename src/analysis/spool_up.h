#pragma once

#include <cstddef>
#include <optional>

#include "analysis/flight_analysis.h"
#include "analysis/session_columns.h"

namespace vorq::analysis {

// The spool-up that starts at `startRow` (the first sample of an acceleration run) and reaches
// steady flight at `firstSteadyRow`. Reads on only as far as its figures need: until the RPM
// has settled and 3 s have passed since it reached 90 % of the target. Absent when the first
// steady sample has no target above 0.
std::optional<SpoolUpFigures> measureSpoolUp(const VorqSampleTable& samples, const SessionColumn& target,
                                             const SessionColumn& measured, std::size_t startRow,
                                             std::size_t firstSteadyRow);

}  // namespace vorq::analysis
