#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "analysis/flight_analysis.h"
#include "container/json_value.h"
#include "container/vorq_telemetry_file.h"

namespace vorq {

// What a comparison of flights keeps of one session: where it came from, its saved
// configuration, its analysis and the moments it can be aligned on. No sample rows: a
// comparison holds up to six long flights, and the decoded rows of one are most of a gigabyte.
struct ComparedSession {
  std::string fileName;
  std::string sessionId;
  JsonObject configuration;
  FlightAnalysis analysis;
  // The first recorded sample.
  std::int64_t recordingStartUs = 0;
  // The first sample in acceleration: the motor starting. Absent when it never started.
  std::optional<std::int64_t> motorStartUs;
  // The first steady sample (open flight or governor), as the analysis counts them.
  std::optional<std::int64_t> steadyStartUs;
};

// Analyses `session` and keeps what a comparison needs of it.
[[nodiscard]] ComparedSession summariseForComparison(std::string fileName, const VorqTelemetrySession& session);
// The same with the session's analysis already made (the viewer makes it when it opens a file),
// which is by far the longest part of the work.
[[nodiscard]] ComparedSession summariseForComparison(std::string fileName, const VorqTelemetrySession& session,
                                                     FlightAnalysis analysis);

}  // namespace vorq
