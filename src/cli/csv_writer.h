#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "container/csv_text.h"
#include "container/vorq_telemetry_file.h"

namespace vorq::cli {

// One session as CSV (RFC 4180: comma-separated, CR LF line ends, fields with a comma, quote
// or line break quoted): the header elapsed_us,sequence and the channel ids, then one line per
// sample. Absent values are empty fields. Stops at the first write that fails; false then.
// Texts from the file are guarded against spreadsheet formulas as appendCsvText says.
bool writeSessionCsv(std::ostream& out, const VorqTelemetrySession& session);

}  // namespace vorq::cli
