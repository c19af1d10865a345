#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/argument_reader.h"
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

// The end of the argument reading of a command that works on one .vorq file, once its options
// are read: the file named by the next positional argument, loaded as above. Without a file
// name, or with arguments left unread, prints the problem and the usage line (exit code 2).
std::optional<VorqTelemetryFile> loadVorqFileArgument(ArgumentReader& reader, std::string_view command,
                                                      std::string_view usage, int& exitCode);

}  // namespace vorq::cli
