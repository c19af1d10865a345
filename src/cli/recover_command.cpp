// vorq recover: the recordings a crash, a power cut or a kill left in the recovery folder.
#include <QString>
#include <iostream>

#include "cli/argument_reader.h"
#include "cli/commands.h"
#include "cli/terminal_text.h"
#include "cli/time_text.h"
#include "container/path_text.h"
#include "dashboard/station_data_folder.h"
#include "dashboard/whole_file.h"
#include "recovery/recovered_session_file.h"
#include "recovery/recovery_folder.h"
#include "recovery/recovery_journal_reader.h"

namespace vorq::cli {
namespace {

constexpr std::string_view kUsage = "Uso: vorq recover --list | ID -o ARCHIVO.vorq | ID --discard";

// Builds one listing line for a journal. The device is "desconocido" when no identity or an empty
// name was recorded. The duration is the elapsed time of the last sample, or zero when there are
// no samples.
std::string description(const RecoveredSession& session) {
  const std::string device =
      session.identity && !session.identity->advertisedName.empty() ? session.identity->advertisedName : "desconocido";
  return "inicio " + localDateTimeText(session.startedAtUtc) + " · dispositivo " + terminalText(device) +
         " · duración " +
         durationText(session.samples.empty() ? std::chrono::microseconds{0} : session.samples.back().elapsed) + " · " +
         std::to_string(session.samples.size()) + " muestras";
}

// Prints each journal's id and a tab, then either its description or the reason it cannot be
// recovered. An unreadable journal does not stop the listing. The exit code is 2 when standard
// output failed.
int list(const std::filesystem::path& folder) {
  for (const std::filesystem::path& journal : recoveryJournals(folder)) {
    std::cout << terminalText(recoveryJournalId(journal)) << '\t';
    try {
      std::cout << description(readRecoveryJournal(journal)) << '\n';
    } catch (const RecoveryJournalError& error) {
      std::cout << "no se puede recuperar: " << terminalText(error.what()) << '\n';
    }
  }
  std::cout.flush();
  return std::cout ? 0 : 2;
}

// Reads the journal and refuses one without samples. It then encodes the session and writes it
// atomically to the output path. A failed removal of the journal afterwards is ignored, because
// the session is already saved.
int recover(const std::filesystem::path& journal, const std::string& output) {
  RecoveredSession session;
  try {
    session = readRecoveryJournal(journal);
  } catch (const RecoveryJournalError& error) {
    std::cerr << terminalText(error.what()) << '\n';
    return 1;
  }
  if (session.samples.empty()) {
    std::cerr << "El diario de recuperación " << terminalText(recoveryJournalId(journal))
              << " no contiene muestras; no hay nada que guardar\n";
    return 1;
  }
  try {
    writeWholeFileAtomically(QString::fromStdString(output), encodeRecoveredSession(session));
  } catch (const std::exception& error) {
    std::cerr << "No se pudo guardar la sesión recuperada en " << terminalText(output) << ": "
              << terminalText(error.what()) << '\n';
    return 2;
  }
  // Only once the file is in place: until then the journal is the only copy.
  std::error_code ignored;
  std::filesystem::remove(journal, ignored);
  return 0;
}

}  // namespace

int runRecover(const Arguments& arguments) {
  ArgumentReader reader(arguments);
  const bool listing = reader.flag("--list");
  const bool discarding = reader.flag("--discard");
  const std::optional<std::string> output = reader.option("-o");
  const std::optional<std::string> id = reader.positional();
  if (!reader.finish(kUsage)) {
    return 2;
  }
  const std::filesystem::path folder = recoveryFolder();
  if (listing) {
    // --list takes no id, no -o and no --discard.
    if (id || discarding || output) {
      std::cerr << kUsage << '\n';
      return 2;
    }
    return list(folder);
  }
  // Exactly one of --discard and -o must accompany the id. Giving both, or neither, prints the
  // usage text.
  if (!id || discarding == output.has_value()) {
    std::cerr << kUsage << '\n';
    return 2;
  }
  // An empty path means no journal with that id was found in the recovery folder.
  const std::filesystem::path journal = recoveryJournalPath(folder, *id);
  if (journal.empty()) {
    std::cerr << "No hay ningún diario de recuperación " << terminalText(*id) << " en "
              << terminalText(utf8Text(folder)) << '\n';
    return 1;
  }
  if (discarding) {
    std::error_code error;
    // remove returns false both on an error and when the file is already gone. Either case is
    // reported with exit code 2.
    if (!std::filesystem::remove(journal, error)) {
      std::cerr << "No se pudo borrar el diario de recuperación " << terminalText(*id) << " ("
                << terminalText(error.message()) << ")\n";
      return 2;
    }
    return 0;
  }
  return recover(journal, *output);
}

}  // namespace vorq::cli
