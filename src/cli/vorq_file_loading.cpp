/*
 * Joins the shared file opener to the command line, converting the path argument from UTF-8 and
 * mapping each failure to a printed notice and an exit code.
 */
#include "cli/vorq_file_loading.h"

#include <iostream>

#include "cli/terminal_text.h"
#include "container/path_text.h"
#include "container/vorq_file_opening.h"

namespace vorq::cli {

std::optional<VorqTelemetryFile> loadVorqFile(const std::string& path, int& exitCode) {
  VorqFileOpening opening = openVorqFile(pathFromUtf8(path));
  if (auto* file = std::get_if<VorqTelemetryFile>(&opening)) {
    return std::move(*file);
  }
  const auto& failure = std::get<VorqFileOpenFailure>(opening);
  std::cerr << terminalText(failure.notice()) << "\n";
  // Only a format violation gives kExitInvalidFile; every other failure kind, such as I/O, gives
  // kExitOtherFailure.
  exitCode = failure.kind == VorqFileOpenFailure::Kind::invalidFile ? kExitInvalidFile : kExitOtherFailure;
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
  // finish runs only after the positional argument is taken, so extra arguments are rejected
  // before any file is opened.
  if (!reader.finish(usage)) {
    exitCode = kExitOtherFailure;
    return std::nullopt;
  }
  return loadVorqFile(*path, exitCode);
}

}  // namespace vorq::cli
