#include "cli/csv_writer.h"

#include "cli/vorq_value_text.h"
#include "container/json_text.h"

namespace vorq::cli {
namespace {

// Rows are written in batches of about this many bytes: large enough to amortise the stream,
// small enough to keep memory flat on long flights.
constexpr std::size_t kBatchBytes = 1 << 20;

}  // namespace

bool writeSessionCsv(std::ostream& out, const VorqTelemetrySession& session) {
  std::string batch = "elapsed_us,sequence";
  for (const VorqTelemetryChannel& channel : session.channels) {
    batch.push_back(',');
    appendCsvText(batch, channel.id);
  }
  batch += "\r\n";

  for (const VorqTelemetrySample sample : session.samples) {
    json::appendInteger(batch, sample.elapsed.count());
    batch.push_back(',');
    if (sample.sequence) {
      json::appendInteger(batch, *sample.sequence);
    }
    for (const VorqValue value : sample.values) {
      batch.push_back(',');
      if (value.kind() == VorqValue::Kind::text) {
        appendCsvText(batch, value.text());
      } else {
        appendValueText(batch, value);
      }
    }
    batch += "\r\n";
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
