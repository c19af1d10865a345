#pragma once

#include "analysis/flight_analysis.h"
#include "container/json_value.h"

namespace vorq::cli {

// One session's analysis as the `vorq report --json` session object: its id, duration and
// sample count, then every figure under its own name, null where it could not be computed.
JsonValue flightReportJson(const VorqTelemetrySession& session, const FlightAnalysis& analysis);

}  // namespace vorq::cli
