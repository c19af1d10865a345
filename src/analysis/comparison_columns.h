#pragma once

#include <memory>

#include "analysis/session_column_store.h"
#include "container/vorq_telemetry_file.h"

namespace vorq {

// The RPM channels a comparison draws and measures (target, measured, filtered optical) of one
// session, as a column store of their own. Only these: the store of every channel of a long
// flight takes a few hundred megabytes, and a comparison holds six flights.
[[nodiscard]] std::shared_ptr<const analysis::SessionColumnStore> comparisonColumns(
    const VorqTelemetrySession& session);

}  // namespace vorq
