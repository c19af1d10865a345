#pragma once

#include <vector>

#include "container/vorq_telemetry_file.h"
#include "telemetry/telemetry_sample.h"

namespace vorq {

// The rows of a saved session as chart samples, in order. The time, the sequence number and
// the five RPM/command channels are taken over, each value rounded to the nearest integer
// (halves away from zero); a channel the session lacks, or a row without a number there, gives
// 0. Every other field keeps its default: zero, false, TimerState::safe, FaultReason::none.
std::vector<TelemetrySample> chartSamples(const VorqTelemetrySession& session);

// The viewer draws a session's chart only when it recorded both the target and the measured
// RPM; without optical channels that curve simply lies at 0.
bool hasRpmChart(const VorqTelemetrySession& session);

}  // namespace vorq
