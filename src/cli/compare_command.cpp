#include <iostream>

#include "analysis/compared_session.h"
#include "analysis/comparison_alignment.h"
#include "cli/argument_reader.h"
#include "cli/commands.h"
#include "cli/comparison_report.h"
#include "cli/session_argument.h"
#include "cli/terminal_text.h"
#include "cli/vorq_file_loading.h"
#include "container/json_writer.h"

namespace vorq::cli {
namespace {

constexpr std::string_view kUsage =
    "vorq compare ARCHIVO[:SESIÓN] ARCHIVO[:SESIÓN]... [--align start|motor|steady] [--json]";
// As many as the viewer compares at once.
constexpr std::size_t kMostSessions = 6;

// Adds the sessions one argument names, each file read on its own and let go once summarised:
// only the summaries stay, never six decoded flights at once.
bool addSessions(const SessionArgument& argument, std::vector<ComparedSession>& sessions, int& exitCode) {
  const std::optional<VorqTelemetryFile> file = loadVorqFile(argument.path, exitCode);
  if (!file) {
    return false;
  }
  bool found = false;
  for (const VorqTelemetrySession& session : file->sessions) {
    if (!argument.sessionId || session.id == *argument.sessionId) {
      sessions.push_back(summariseForComparison(file->fileName, session));
      found = true;
    }
  }
  if (!found) {
    std::cerr << "vorq compare: el archivo " << terminalText(file->fileName) << " no tiene ninguna sesión "
              << terminalText(*argument.sessionId) << "\n";
    exitCode = kExitInvalidFile;
  }
  return found;
}

}  // namespace

// Compares two to six recorded sessions: their configuration differences and their analysis
// figures side by side, the first as the reference.
int runCompare(const Arguments& arguments) {
  ArgumentReader reader(arguments);
  const bool json = reader.flag("--json");
  const std::string alignName = reader.option("--align", "motor");
  std::vector<SessionArgument> named;
  while (const std::optional<std::string> argument = reader.positional()) {
    named.push_back(parseSessionArgument(*argument));
  }
  if (!reader.finish(kUsage)) {
    return kExitOtherFailure;
  }
  const std::optional<ComparisonAlignment> alignment = alignmentNamed(alignName);
  if (!alignment) {
    std::cerr << "vorq compare: --align debe ser start, motor o steady, no " << terminalText(alignName)
              << "\nUso: " << kUsage << "\n";
    return kExitOtherFailure;
  }
  if (named.empty()) {
    std::cerr << "vorq compare: faltan los archivos\nUso: " << kUsage << "\n";
    return kExitOtherFailure;
  }
  std::vector<ComparedSession> sessions;
  int exitCode = 0;
  for (const SessionArgument& argument : named) {
    if (!addSessions(argument, sessions, exitCode)) {
      return exitCode;
    }
    if (sessions.size() > kMostSessions) {
      std::cerr << "vorq compare: se comparan como mucho " << kMostSessions << " sesiones\n";
      return kExitOtherFailure;
    }
  }
  if (sessions.size() < 2) {
    std::cerr << "vorq compare: hacen falta al menos dos sesiones para comparar\nUso: " << kUsage << "\n";
    return kExitOtherFailure;
  }

  if (json) {
    std::cout << terminalJson(jsonDocument(comparisonJson(sessions, *alignment)));
  } else {
    printComparison(std::cout, sessions, *alignment);
  }
  std::cout.flush();
  return std::cout ? 0 : kExitOtherFailure;
}

}  // namespace vorq::cli
