#include <iostream>

#include "cli/argument_reader.h"
#include "cli/commands.h"
#include "cli/standard_streams.h"
#include "cli/terminal_text.h"
#include "sources/serial_telemetry_source.h"

namespace vorq::cli {

// The serial ports the station would offer, one per line, in the order it offers them.
int runPorts(const Arguments& arguments) {
  ArgumentReader reader(arguments);
  if (!reader.finish("vorq ports")) {
    return 2;
  }
  for (const QString& name : SerialTelemetrySource::availablePorts()) {
    std::cout << terminalText(name.toStdString()) << "\n";
  }
  return flushStandardOutput() ? 0 : kExitOutputFailure;
}

}  // namespace vorq::cli
