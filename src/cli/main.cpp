/*
 * Serves as the entry point of the vorq command-line tool: it looks up the first argument in a
 * table of commands and runs the match with the remaining arguments. Commands that need Qt are in
 * the table only when VORQ_CLI_WITH_QT is defined, and the same table prints the usage text.
 * Unknown commands and a missing command exit with 2.
 */
#include <exception>
#include <iostream>
#include <new>
#include <string_view>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/standard_streams.h"
#include "cli/terminal_text.h"

#ifdef VORQ_CLI_WITH_QT
#include "cli/qt_messages.h"
#endif

namespace {

struct Command {
  std::string_view name;
  int (*run)(const vorq::cli::Arguments&);
  std::string_view summary;
};

// The order here is the order printed in the usage list; lookup takes the first entry whose name
// is equal.
constexpr Command kCommands[] = {
    {"frames", vorq::cli::runFrames, "decodifica un volcado del enlace y muestra un JSON por paquete"},
#ifdef VORQ_CLI_WITH_QT
    {"ports", vorq::cli::runPorts, "lista los puertos serie disponibles, uno por línea"},
    {"listen", vorq::cli::runListen, "escucha una fuente de telemetría y muestra un JSON por evento"},
    {"record", vorq::cli::runRecord, "graba una sesión sin ventana y la guarda como archivo .vorq"},
    {"plot", vorq::cli::runPlot, "dibuja el gráfico de RPM de una sesión .vorq en una imagen PNG"},
#endif
    {"validate", vorq::cli::runValidate, "comprueba un archivo Vorq como al abrirlo en la estación"},
    {"info", vorq::cli::runInfo, "muestra los datos de un archivo Vorq, sus sesiones y canales (--json)"},
    {"export-csv", vorq::cli::runExportCsv,
     "exporta cada sesión de un archivo Vorq como CSV (--excel: para Excel en español)"},
    {"report", vorq::cli::runReport, "analiza cómo mantuvo el governor las RPM en cada sesión (--json)"},
    {"compare", vorq::cli::runCompare,
     "compara de dos a seis sesiones: diferencias de configuración y cifras del análisis (--json)"},
    {"stats", vorq::cli::runStats,
     "mínimo, máximo, media, desviación, RMS y pico a pico de cada canal en un intervalo (--json)"},
#ifdef VORQ_CLI_WITH_QT
    {"recover", vorq::cli::runRecover,
     "lista, guarda o descarta las grabaciones que un cierre inesperado dejó sin guardar"},
    {"library", vorq::cli::runLibrary, "biblioteca de vuelos: indexa carpetas de grabaciones, busca, anota y exporta"},
#endif
};

void printUsage(std::ostream& out) {
  out << "Uso: vorq ORDEN [ARGUMENTOS]\n\nÓrdenes:\n";
  for (const Command& command : kCommands) {
    out << "  " << command.name << "\t" << command.summary << "\n";
  }
}

// Runs the command; whatever escapes it still ends with a Spanish sentence and exit code 2,
// never with the runtime's abort.
int runGuarded(const Command& command, const vorq::cli::Arguments& arguments) {
  try {
    return command.run(arguments);
  } catch (const std::bad_alloc&) {
    std::cerr << "vorq " << command.name << ": no hay memoria suficiente para terminar la orden" << std::endl;
  } catch (const std::exception& error) {
    std::cerr << "vorq " << command.name << ": error inesperado (" << vorq::cli::terminalText(error.what()) << ")"
              << std::endl;
  }
  // Reached only after one of the two catches; exceptions not derived from std::exception are not
  // caught here.
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Prepared before anything is printed, including the usage text.
  vorq::cli::prepareStandardStreams();
#ifdef VORQ_CLI_WITH_QT
  vorq::cli::silenceQtDiagnostics();
#endif
  vorq::cli::Arguments arguments = vorq::cli::commandLineArguments(argc, argv);
  if (arguments.empty()) {
    printUsage(std::cerr);
    return 2;
  }
  const std::string name = arguments.front();
  if (name == "--help" || name == "-h" || name == "help") {
    printUsage(std::cout);
    // Help goes to standard output and succeeds only if flushing it does; with no arguments, usage
    // goes to standard error with exit 2.
    return vorq::cli::flushStandardOutput() ? 0 : vorq::cli::kExitOutputFailure;
  }
  for (const Command& command : kCommands) {
    if (command.name == name) {
      // The command name is removed, so each command sees only its own arguments.
      arguments.erase(arguments.begin());
      return runGuarded(command, arguments);
    }
  }
  // The user's text is escaped by terminalText before it is echoed.
  std::cerr << "Orden desconocida: " << vorq::cli::terminalText(name) << "\n";
  printUsage(std::cerr);
  return 2;
}
