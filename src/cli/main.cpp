#include <iostream>
#include <string_view>

#include "cli/command_line.h"
#include "cli/commands.h"

namespace {

struct Command {
  std::string_view name;
  int (*run)(const vorq::cli::Arguments&);
  std::string_view summary;
};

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
};

void printUsage(std::ostream& out) {
  out << "Uso: vorq ORDEN [ARGUMENTOS]\n\nÓrdenes:\n";
  for (const Command& command : kCommands) {
    out << "  " << command.name << "\t" << command.summary << "\n";
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  vorq::cli::useBinaryStandardStreams();
  vorq::cli::Arguments arguments = vorq::cli::commandLineArguments(argc, argv);
  if (arguments.empty()) {
    printUsage(std::cerr);
    return 2;
  }
  const std::string name = arguments.front();
  if (name == "--help" || name == "-h" || name == "help") {
    printUsage(std::cout);
    return 0;
  }
  for (const Command& command : kCommands) {
    if (command.name == name) {
      arguments.erase(arguments.begin());
      return command.run(arguments);
    }
  }
  std::cerr << "Orden desconocida: " << name << "\n";
  printUsage(std::cerr);
  return 2;
}
