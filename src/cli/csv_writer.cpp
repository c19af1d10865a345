/*
 * Writes one session as CSV text into a string batch that is handed to the stream whenever it
 * passes about a megabyte, with the final partial batch written and flushed at the end.
 */
#include "cli/csv_writer.h"

#include <algorithm>

#include "cli/vorq_value_text.h"
#include "container/json_text.h"

namespace vorq::cli {
namespace {

// Rows are written in batches of about this many bytes: large enough to amortise the stream,
// small enough to keep memory flat on long flights.
constexpr std::size_t kBatchBytes = 1 << 20;

void appendCsvValue(std::string& out, const VorqValue& value, const CsvDialect& dialect) {
  if (value.kind() == VorqValue::Kind::text) {
    appendCsvText(out, value.text(), dialect.separator);
    return;
  }
  // Only the characters just appended are rewritten, so the decimal mark swap never touches
  // earlier fields; with a comma mark a real spelled 3.5 becomes 3,5.
  const std::size_t start = out.size();
  appendValueText(out, value);
  if (value.kind() == VorqValue::Kind::real && dialect.decimalMark != '.') {
    std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '.', dialect.decimalMark);
  }
}

}  // namespace

bool writeSessionCsv(std::ostream& out, const VorqTelemetrySession& session, const CsvDialect& dialect) {
  std::string batch = dialect.byteOrderMark ? "\xEF\xBB\xBF" : "";
  batch += "elapsed_us";
  batch.push_back(dialect.separator);
  batch += "sequence";
  for (const VorqTelemetryChannel& channel : session.channels) {
    batch.push_back(dialect.separator);
    appendCsvText(batch, channel.id, dialect.separator);
  }
  batch += "\r\n";

  for (const VorqTelemetrySample sample : session.samples) {
    json::appendInteger(batch, sample.elapsed.count());
    batch.push_back(dialect.separator);
    // With no sequence number the field stays empty, but the separator before it keeps the columns
    // aligned.
    if (sample.sequence) {
      json::appendInteger(batch, *sample.sequence);
    }
    for (const VorqValue value : sample.values) {
      batch.push_back(dialect.separator);
      appendCsvValue(batch, value, dialect);
    }
    batch += "\r\n";
    // A failed write stops at once and returns false; rows already sent stay written.
    if (batch.size() >= kBatchBytes) {
      if (!out.write(batch.data(), static_cast<std::streamsize>(batch.size()))) {
        return false;
      }
      batch.clear();
    }
  }
  return static_cast<bool>(out.write(batch.data(), static_cast<std::streamsize>(batch.size())).flush());
}

}  // namespace vorq::cli
