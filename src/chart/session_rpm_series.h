#pragma once

#include "chart/rpm_chart_point.h"
#include "container/vorq_telemetry_file.h"

namespace vorq {

// The rows of a saved session as chart points, in order. The time and the target, measured
// and filtered optical RPM are taken over, each value rounded to the nearest integer (halves
// away from zero); a channel the session lacks, or a row without a number there, gives 0.
RpmChartSeries rpmChartSeries(const VorqTelemetrySession& session);

// The viewer draws a session's chart only when it recorded both the target and the measured
// RPM; without optical channels that curve simply lies at 0.
bool hasRpmChart(const VorqTelemetrySession& session);

}  // namespace vorq
