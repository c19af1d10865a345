#include "cli/vorq_file_loading.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "cli/utf8_path.h"
#include "container/vorq_format.h"
#include "container/vorq_telemetry_reader.h"

namespace vorq::cli {
namespace {

std::string openFailure(int error) {
  switch (error) {
    case ENOENT: return "el archivo no existe";
    case EACCES: return "permiso denegado";
    default: return std::strerror(error);
  }
}

// At most one byte past the reader's limit: enough for it to refuse an oversized file
// without this tool reading gigabytes first.
std::vector<std::uint8_t> readFile(const std::string& path) {
  const std::filesystem::path file = pathFromUtf8(path);
  std::error_code ignored;
  if (std::filesystem::is_directory(file, ignored)) {
    throw std::runtime_error(path + ": es una carpeta");
  }
  errno = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw std::runtime_error(path + ": " + openFailure(errno));
  }
  std::vector<std::uint8_t> bytes(format::kMaxFileBytes + 1);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) {
    throw std::runtime_error(path + ": error de lectura");
  }
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

}  // namespace

std::optional<VorqTelemetryFile> loadVorqFile(const std::string& path, int& exitCode) {
  try {
    const std::vector<std::uint8_t> bytes = readFile(path);
    return VorqTelemetryReader::decode(bytes, utf8Text(pathFromUtf8(path).filename()));
  } catch (const VorqFormatError& error) {
    std::cerr << "Archivo Vorq no válido: " << error.what() << "\n";
    exitCode = kExitInvalidFile;
  } catch (const std::exception& error) {
    std::cerr << "No se pudo abrir el archivo Vorq: " << error.what() << "\n";
    exitCode = kExitOtherFailure;
  }
  return std::nullopt;
}

std::optional<VorqTelemetryFile> loadVorqFileArgument(ArgumentReader& reader, std::string_view command,
                                                      std::string_view usage, int& exitCode) {
  const std::optional<std::string> path = reader.positional();
  if (!path) {
    std::cerr << "vorq " << command << ": falta el archivo\nUso: " << usage << "\n";
    exitCode = kExitOtherFailure;
    return std::nullopt;
  }
  if (!reader.finish(usage)) {
    exitCode = kExitOtherFailure;
    return std::nullopt;
  }
  return loadVorqFile(*path, exitCode);
}

}  // namespace vorq::cli
