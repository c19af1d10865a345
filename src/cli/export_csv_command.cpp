#include <filesystem>
#include <iostream>

#include "cli/argument_reader.h"
#include "cli/commands.h"
#include "cli/csv_writer.h"
#include "cli/replaced_file.h"
#include "cli/standard_streams.h"
#include "cli/terminal_text.h"
#include "cli/vorq_file_loading.h"
#include "container/path_text.h"

namespace vorq::cli {
namespace {

constexpr const char* kUsage = "vorq export-csv ARCHIVO [--session ID] [-o SALIDA] [--excel]";

// With several sessions and one output name, each session gets the name with its position:
// vuelo.csv → vuelo-1.csv, vuelo-2.csv. Positions, not the ids in the file, so that nothing
// read from the file can steer where files are written.
std::filesystem::path numberedPath(const std::filesystem::path& output, std::size_t position) {
  std::filesystem::path name = output.stem();
  name += "-";
  name += std::to_string(position);
  name += output.extension();
  std::filesystem::path path = output;
  path.replace_filename(name);
  return path;
}

// A file that already exists is replaced only by a complete new one.
bool writeFile(const std::filesystem::path& path, const VorqTelemetrySession& session, const CsvDialect& dialect) {
  ReplacedFile file(path);
  if (!writeSessionCsv(file.stream(), session, dialect) || !file.commit()) {
    std::cerr << terminalText(file.error()) << "\n";
    return false;
  }
  std::cerr << "Sesión " << terminalText(session.id) << ": " << session.samples.size() << " muestras en "
            << terminalText(utf8Text(path)) << "\n";
  return true;
}

}  // namespace

// Each session of a .vorq file as CSV, the common way a flight goes into a spreadsheet or a
// notebook.
int runExportCsv(const Arguments& arguments) {
  ArgumentReader reader(arguments);
  const std::optional<std::string> sessionId = reader.option("--session");
  const std::optional<std::string> output = reader.option("-o");
  const CsvDialect dialect = reader.flag("--excel") ? kSpanishExcelCsv : CsvDialect{};
  int exitCode = 0;
  const std::optional<VorqTelemetryFile> file = loadVorqFileArgument(reader, "export-csv", kUsage, exitCode);
  if (!file) {
    return exitCode;
  }

  std::vector<const VorqTelemetrySession*> sessions;
  for (const VorqTelemetrySession& session : file->sessions) {
    if (!sessionId || session.id == *sessionId) {
      sessions.push_back(&session);
    }
  }
  if (sessions.empty()) {
    std::cerr << "vorq export-csv: el archivo no contiene la sesión " << terminalText(*sessionId) << "\n";
    return kExitOtherFailure;
  }

  if (!output) {
    // Two tables on one stream could not be told apart.
    if (sessions.size() > 1) {
      std::cerr << "vorq export-csv: el archivo contiene " << sessions.size()
                << " sesiones; elige una con --session o escribe en archivos con -o\n";
      return kExitOtherFailure;
    }
    // Stops at the first lost write: nobody is reading the rest.
    if (!writeSessionCsv(std::cout, *sessions.front(), dialect)) {
      return standardOutputFailed();
    }
    return flushStandardOutput() ? 0 : kExitOutputFailure;
  }

  for (std::size_t i = 0; i < sessions.size(); ++i) {
    const std::filesystem::path target =
        sessions.size() == 1 ? pathFromUtf8(*output) : numberedPath(pathFromUtf8(*output), i + 1);
    if (!writeFile(target, *sessions[i], dialect)) {
      return kExitOtherFailure;
    }
  }
  return 0;
}

}  // namespace vorq::cli
