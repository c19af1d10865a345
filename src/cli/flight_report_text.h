#pragma once

#include <ostream>

#include "analysis/flight_analysis.h"

namespace vorq::cli {

// One session's analysis as a short Spanish report a pilot can read at the field.
void printFlightReport(std::ostream& out, const VorqTelemetrySession& session, const FlightAnalysis& analysis);

}  // namespace vorq::cli
