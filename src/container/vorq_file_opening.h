#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

#include "container/vorq_telemetry_file.h"

namespace vorq {

// Why a .vorq file could not be opened. The window shows notice() as it is; the command line
// tool prints it and exits with 1 for an invalid file and 2 for anything else.
struct VorqFileOpenFailure {
  enum class Kind : std::uint8_t {
    // The file breaks the format: message is the reader's sentence.
    invalidFile,
    // Reading the file or expanding its entries failed: message says what, on which file.
    cannotOpen,
  };

  Kind kind = Kind::cannotOpen;
  std::string message;

  // "Archivo Vorq no válido: …" or "No se pudo abrir el archivo Vorq: …".
  [[nodiscard]] std::string notice() const;
};

using VorqFileOpening = std::variant<VorqTelemetryFile, VorqFileOpenFailure>;

// The name a file is shown under: the last component of its path by this platform's separators.
std::string vorqDisplayName(const std::filesystem::path& path);

// Reads the file at `path` and decodes it the way the station opens one. Reads at most one
// byte more than the format allows, so an oversized file, or a path naming an endless device,
// costs no more memory than a valid file. Never throws.
VorqFileOpening openVorqFile(const std::filesystem::path& path);

}  // namespace vorq
