/*
 * Loads the file with the same loader as the other file commands, totals the samples of every
 * session, and prints one summary line with singular or plural nouns. It returns 0 only if
 * standard output flushes, so a failed write is reported through the exit code.
 */
#include <iostream>

#include "cli/argument_reader.h"
#include "cli/commands.h"
#include "cli/standard_streams.h"
#include "cli/terminal_text.h"
#include "cli/vorq_file_loading.h"

namespace vorq::cli {

// Checks a .vorq file exactly as the station does when it opens one.
int runValidate(const Arguments& arguments) {
  ArgumentReader reader(arguments);
  int exitCode = 0;
  const std::optional<VorqTelemetryFile> file =
      loadVorqFileArgument(reader, "validate", "vorq validate ARCHIVO", exitCode);
  if (!file) {
    return exitCode;
  }
  // Sessions and samples are counted separately, so an empty session still counts as a session.
  std::size_t samples = 0;
  for (const VorqTelemetrySession& session : file->sessions) {
    samples += session.samples.size();
  }
  const std::size_t sessions = file->sessions.size();
  std::cout << terminalText(file->fileName) << ": archivo Vorq válido, " << sessions
            << (sessions == 1 ? " sesión, " : " sesiones, ") << samples << (samples == 1 ? " muestra" : " muestras")
            << "\n";
  return flushStandardOutput() ? 0 : kExitOutputFailure;
}

}  // namespace vorq::cli
