// vorq library: the flight library's index from the command line, over the same database the
// window uses.
#include <filesystem>
#include <iostream>

#include "cli/argument_reader.h"
#include "cli/commands.h"
#include "cli/library_rows.h"
#include "cli/library_where.h"
#include "cli/replaced_file.h"
#include "cli/standard_streams.h"
#include "cli/terminal_text.h"
#include "container/json_writer.h"
#include "container/path_text.h"
#include "dashboard/station_data_folder.h"
#include "library/library_scan.h"

namespace vorq::cli {
namespace {

namespace fs = std::filesystem;

// One usage text serves every subcommand and is printed on any argument error; --db is shown once
// because it applies to all of them.
constexpr std::string_view kUsage =
    "Uso: vorq library add CARPETA… | scan | list [--json] [--where CONDICIÓN]… [--sort CAMPO] [--desc] | "
    "export-csv -o ARCHIVO [--where CONDICIÓN]… | note ID TEXTO | export-notes -o ARCHIVO  [--db BASE]";

// The database named with --db, or the one in the station's data folder (made when missing).
fs::path databasePath(const std::optional<std::string>& option) {
  if (option) {
    return pathFromUtf8(*option);
  }
  const fs::path database = libraryDatabasePath();
  std::error_code ignored;
  // A failure to create the data folder is ignored at this point; the path is returned either way.
  fs::create_directories(database.parent_path(), ignored);
  return database;
}

// "1 nuevo", "3 nuevos".
std::string counted(std::size_t count, const std::string& adjective) {
  return std::to_string(count) + " " + adjective + (count == 1 ? "" : "s");
}

int finishOutput() {
  return flushStandardOutput() ? 0 : kExitOutputFailure;
}

int add(FlightLibrary& library, ArgumentReader& reader) {
  std::vector<std::string> folders;
  // Every remaining positional argument is taken as a folder; the loop ends when positional
  // returns nothing.
  while (const std::optional<std::string> folder = reader.positional()) {
    folders.push_back(*folder);
  }
  if (!reader.finish(kUsage)) {
    return 2;
  }
  // Giving no folder at all is a usage error, checked after finish has accepted the other
  // arguments.
  if (folders.empty()) {
    std::cerr << kUsage << '\n';
    return 2;
  }
  int exitCode = 0;
  for (const std::string& text : folders) {
    const fs::path folder = pathFromUtf8(text);
    std::error_code error;
    // A path that is not a directory, or whose type cannot be read, is reported and skipped while
    // the other folders are still added. Code 2 is kept for the end.
    if (!fs::is_directory(folder, error)) {
      std::cerr << "No se puede añadir " << terminalText(text) << ": no es una carpeta\n";
      exitCode = 2;
      continue;
    }
    const bool added = library.addFolder(folder);
    std::cout << (added ? "Carpeta añadida: " : "La carpeta ya estaba en la biblioteca: ")
              << terminalText(libraryPathText(folder)) << '\n';
  }
  // The scan hint is printed even when every folder was rejected.
  std::cout << "Ejecute «vorq library scan» para indexar sus grabaciones.\n";
  const int output = finishOutput();
  // A rejected folder's code 2 takes precedence over an output failure.
  return exitCode != 0 ? exitCode : output;
}

int scan(FlightLibrary& library, ArgumentReader& reader) {
  if (!reader.finish(kUsage)) {
    return 2;
  }
  const LibraryScanSummary summary = scanLibrary(library);
  // unchanged is not passed through counted, because "sin cambios" has no singular form to choose.
  std::cout << "Biblioteca actualizada: " << counted(summary.added, "nuevo") << ", "
            << counted(summary.changed, "cambiado") << ", " << summary.unchanged << " sin cambios, "
            << counted(summary.vanished, "desaparecido") << "\n";
  const std::vector<InvalidLibraryFile> invalid = library.invalidFiles();
  if (!invalid.empty()) {
    std::cout << "Archivos no válidos:\n";
    for (const InvalidLibraryFile& file : invalid) {
      // Paths are converted to UTF-8 text before terminalText filters them.
      std::cout << "  " << terminalText(utf8Text(file.path)) << ": " << terminalText(file.problem) << '\n';
    }
  }
  return finishOutput();
}

// --where conditions, --sort and --desc, or absent after saying what was wrong.
std::optional<LibraryQuery> readQuery(ArgumentReader& reader) {
  std::vector<std::string> conditions;
  // --where may repeat; each occurrence adds one condition, in command-line order.
  while (const std::optional<std::string> condition = reader.option("--where")) {
    conditions.push_back(*condition);
  }
  const std::optional<std::string> sort = reader.option("--sort");
  const bool descending = reader.flag("--desc");
  std::string problem;
  // libraryQueryFrom fills problem when it rejects a condition or the sort field; the message is
  // printed and the caller exits 2.
  std::optional<LibraryQuery> query = libraryQueryFrom(conditions, sort, problem);
  if (!query) {
    std::cerr << terminalText(problem) << '\n';
    return std::nullopt;
  }
  // --desc is applied after parsing and only sets the direction of the query libraryQueryFrom
  // built.
  query->descending = descending;
  return query;
}

int list(FlightLibrary& library, ArgumentReader& reader) {
  const bool json = reader.flag("--json");
  const std::optional<LibraryQuery> query = readQuery(reader);
  // finish is evaluated first, so leftover arguments are still checked even when the query was
  // rejected.
  if (!reader.finish(kUsage) || !query) {
    return 2;
  }
  const std::vector<LibraryEntry> entries = library.sessions(*query);
  if (json) {
    JsonArray rows;
    for (const LibraryEntry& entry : entries) {
      rows.push_back(libraryEntryJson(entry));
    }
    std::cout << terminalJson(jsonDocument(JsonValue(std::move(rows))));
  } else {
    printLibraryEntries(std::cout, entries);
  }
  return finishOutput();
}

// Writes a CSV file in place of the target only once it is complete.
template <typename Write>
int exportTo(const std::string& target, Write write) {
  // If write returns false, commit is never called. Either failure prints file.error() and exits
  // 2.
  ReplacedFile file(pathFromUtf8(target));
  if (!write(file.stream()) || !file.commit()) {
    std::cerr << terminalText(file.error()) << '\n';
    return 2;
  }
  return 0;
}

int exportCsv(FlightLibrary& library, ArgumentReader& reader) {
  const std::optional<std::string> output = reader.option("-o");
  const std::optional<LibraryQuery> query = readQuery(reader);
  if (!reader.finish(kUsage) || !query) {
    return 2;
  }
  // -o is required; its absence is checked only after the query, so a bad condition is reported
  // first.
  if (!output) {
    std::cerr << kUsage << '\n';
    return 2;
  }
  const std::vector<LibraryEntry> entries = library.sessions(*query);
  // The rows come from the same sessions query as list, so --where filters the CSV the same way.
  return exportTo(*output, [&](std::ostream& out) { return writeLibraryCsv(out, entries); });
}

int exportNotes(FlightLibrary& library, ArgumentReader& reader) {
  const std::optional<std::string> output = reader.option("-o");
  if (!reader.finish(kUsage)) {
    return 2;
  }
  if (!output) {
    std::cerr << kUsage << '\n';
    return 2;
  }
  const std::vector<LibraryNote> notes = library.notes();
  return exportTo(*output, [&](std::ostream& out) { return writeNotesCsv(out, notes); });
}

int note(FlightLibrary& library, ArgumentReader& reader) {
  const std::optional<std::string> id = reader.positional();
  const std::optional<std::string> text = reader.positional();
  if (!reader.finish(kUsage)) {
    return 2;
  }
  std::int64_t sessionId = 0;
  try {
    std::size_t used = 0;
    // The whole ID must be consumed by stoll. "12" passes, but "12a" stops with used at 2 and is
    // refused. A missing ID or text is refused the same way.
    sessionId = id ? std::stoll(*id, &used) : 0;
    if (!id || !text || used != id->size()) {
      throw std::invalid_argument("id");
    }
  } catch (const std::logic_error&) {
    std::cerr << kUsage << '\n';
    return 2;
  }
  // A false result means the ID matched no session; that is exit 1, not a usage error.
  if (!library.setNote(sessionId, *text)) {
    std::cerr << "No hay ninguna sesión con el ID " << sessionId << " en la biblioteca\n";
    return 1;
  }
  return 0;
}

struct Subcommand {
  std::string_view name;
  int (*run)(FlightLibrary&, ArgumentReader&);
};

// The first command-line argument is matched against these names exactly.
constexpr Subcommand kSubcommands[] = {
    {"add", add},   {"scan", scan}, {"list", list}, {"export-csv", exportCsv}, {"export-notes", exportNotes},
    {"note", note},
};

}  // namespace

int runLibrary(const Arguments& arguments) {
  if (arguments.empty()) {
    std::cerr << kUsage << '\n';
    return 2;
  }
  // The subcommand is found before the database path is resolved, so an unknown name never creates
  // the data folder or opens the library.
  const auto subcommand = std::find_if(std::begin(kSubcommands), std::end(kSubcommands),
                                       [&](const Subcommand& candidate) { return candidate.name == arguments[0]; });
  if (subcommand == std::end(kSubcommands)) {
    std::cerr << "Orden de biblioteca desconocida: " << terminalText(arguments[0]) << '\n' << kUsage << '\n';
    return 2;
  }
  // The subcommand sees only the arguments after its name, and --db is taken out before the
  // subcommand reads any of them.
  ArgumentReader reader(Arguments(arguments.begin() + 1, arguments.end()));
  const std::optional<std::string> db = reader.option("--db");
  try {
    // Any LibraryError thrown while opening the library or running the subcommand is printed and
    // returns 2.
    FlightLibrary library(databasePath(db));
    return subcommand->run(library, reader);
  } catch (const LibraryError& error) {
    std::cerr << terminalText(error.what()) << '\n';
    return 2;
  }
}

}  // namespace vorq::cli
