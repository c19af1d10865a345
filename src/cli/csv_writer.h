#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "container/vorq_telemetry_file.h"

namespace vorq::cli {

// One session as CSV (RFC 4180: comma-separated, CR LF line ends, fields with a comma, quote
// or line break quoted): the header elapsed_us,sequence and the channel ids, then one line per
// sample. Absent values are empty fields. Stops at the first write that fails; false then.
//
// A text from the file that starts with =, +, -, @, a tab or a carriage return gets a leading
// apostrophe, so that a spreadsheet shows it instead of running it as a formula.
bool writeSessionCsv(std::ostream& out, const VorqTelemetrySession& session);

// Appends one field, quoted and guarded as above.
void appendCsvText(std::string& out, std::string_view text);

}  // namespace vorq::cli
