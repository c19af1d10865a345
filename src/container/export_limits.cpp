/*
 * Turns a session that would exceed the Vorq format's limits into a VorqExportLimitError whose
 * Spanish message shows both the offending value and the limit. Each check compares one measure
 * (sample count, uncompressed bytes or file bytes) against its constant from the format header.
 * The helpers write counts with grouped digits and sizes in whole MiB.
 */
#include "container/export_limits.h"

#include <string>

#include "container/vorq_format.h"
#include "container/vorq_telemetry_exporter.h"

namespace vorq::export_limits {
namespace {

// Rounded up, so a size just over a limit never reads as equal to it.
std::string mebibytes(std::size_t bytes) {
  // Adding 2^20 − 1 before the shift does the rounding: 1048577 bytes gives "2 MiB", and 0 bytes
  // gives "0 MiB".
  return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MiB";
}

// Thousands grouped with points, as Spanish texts write counts.
std::string groupedCount(std::size_t count) {
  std::string digits = std::to_string(count);
  // A point goes in every three digits from the right, never before the first digit: 1234567
  // becomes 1.234.567 and 999 stays as it is. Inserting from the right first keeps the positions
  // further left unchanged.
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), 1, '.');
  }
  return digits;
}

}  // namespace

// A value equal to its limit passes; only a value above it throws.
void checkSampleCount(std::size_t samples) {
  if (samples > format::kMaxSessionSamples) {
    throw VorqExportLimitError("La sesión tiene demasiadas muestras para un archivo Vorq: " + groupedCount(samples) +
                               " (máximo " + groupedCount(format::kMaxSessionSamples) + ")");
  }
}

void checkExpandedBytes(std::size_t bytes) {
  if (bytes > format::kMaxExpandedBytes) {
    throw VorqExportLimitError("La sesión ocupa demasiado para un archivo Vorq: " + mebibytes(bytes) +
                               " sin comprimir (máximo " + mebibytes(format::kMaxExpandedBytes) + ")");
  }
}

void checkFileBytes(std::size_t bytes) {
  if (bytes > format::kMaxFileBytes) {
    throw VorqExportLimitError("La sesión ocupa demasiado para un archivo Vorq: el archivo tendría " +
                               mebibytes(bytes) + " (máximo " + mebibytes(format::kMaxFileBytes) + ")");
  }
}

}  // namespace vorq::export_limits
