#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "container/csv_text.h"
#include "container/vorq_telemetry_file.h"

namespace vorq::cli {

// How a table is spelled. The default is RFC 4180. Excel in a Spanish locale opens a file well
// only in its own form: a UTF-8 byte order mark (without one it reads the text in the ANSI code
// page), ";" between fields and a decimal comma.
struct CsvDialect {
  char separator = ',';
  char decimalMark = '.';
  bool byteOrderMark = false;
};
inline constexpr CsvDialect kSpanishExcelCsv{.separator = ';', .decimalMark = ',', .byteOrderMark = true};

// One session as CSV (CR LF line ends, fields with the separator, a quote or a line break
// quoted): the header elapsed_us,sequence and the channel ids, then one line per sample.
// Absent values are empty fields. Stops at the first write that fails; false then.
//
// A text from the file that starts with =, +, -, @, a tab or a carriage return gets a leading
// apostrophe, so that a spreadsheet shows it instead of running it as a formula.
bool writeSessionCsv(std::ostream& out, const VorqTelemetrySession& session, const CsvDialect& dialect = {});

}  // namespace vorq::cli
