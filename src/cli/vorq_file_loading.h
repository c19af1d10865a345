#pragma once

#include <optional>
#include <string>

#include "container/vorq_telemetry_file.h"

namespace vorq::cli {

// Exit codes of the commands that read .vorq files.
inline constexpr int kExitInvalidFile = 1;
inline constexpr int kExitOtherFailure = 2;

// Reads and decodes a .vorq file the way the station opens one, named by the last component
// of its path. On failure prints "Archivo Vorq no válido: " and the reader's sentence for a
// file that breaks the format (exit code 1), or "No se pudo abrir el archivo Vorq: " and the
// error's text for anything else (exit code 2), and returns nothing.
std::optional<VorqTelemetryFile> loadVorqFile(const std::string& path, int& exitCode);

}  // namespace vorq::cli
