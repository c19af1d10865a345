#include "dashboard/vorq_file_loading.h"

#include <exception>

#include "container/vorq_telemetry_reader.h"
#include "dashboard/session_file_names.h"
#include "dashboard/whole_file.h"

namespace vorq {

VorqFileLoadResult loadVorqFile(const QString& path) {
  VorqFileLoadResult result{.displayName = displayNameOfPath(path)};
  try {
    const std::vector<std::uint8_t> bytes = readWholeFile(path);
    result.file = VorqTelemetryReader::decode(bytes, result.displayName.toStdString());
  } catch (const VorqFormatError& error) {
    result.failureNotice = QStringLiteral("Archivo Vorq no válido: ") + QString::fromUtf8(error.what());
  } catch (const std::exception& error) {
    result.failureNotice = QStringLiteral("No se pudo abrir el archivo Vorq: ") + QString::fromUtf8(error.what());
  }
  return result;
}

}  // namespace vorq
