/*
 * Encodes a saved session into .vorq bytes and writes them atomically. Any exception thrown by
 * either step comes back as a sentence for the user instead.
 */
#include "dashboard/session_file_writing.h"

#include <exception>

#include "container/vorq_telemetry_exporter.h"
#include "dashboard/whole_file.h"

namespace vorq {

std::optional<QString> writeSessionFile(const SessionFileContent& content, const QString& path) {
  try {
    const std::vector<std::uint8_t> bytes =
        VorqTelemetryExporter::encode(content.configuration, content.identity, content.samples, content.port,
                                      content.sourceType, content.startedAtUtc);
    writeWholeFileAtomically(path, bytes);
  } catch (const std::exception& error) {
    // An encoding failure lands here before any file is touched. A write failure leaves an
    // existing file as it was.
    return QStringLiteral("No se pudo guardar la sesión Vorq: ") + QString::fromUtf8(error.what());
  }
  return std::nullopt;
}

}  // namespace vorq
