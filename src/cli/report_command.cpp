/*
 * Runs the report command. It loads the .vorq file named on the command line and keeps every
 * session, or only those whose id matches --session. Each kept session is analysed. The result is
 * printed either as one text field report per session or as one JSON object holding the file name
 * and an array of reports.
 */
#include <iostream>

#include "analysis/flight_analysis.h"
#include "cli/argument_reader.h"
#include "cli/commands.h"
#include "cli/flight_report_json.h"
#include "cli/flight_report_text.h"
#include "cli/vorq_file_loading.h"
#include "container/json_writer.h"

namespace vorq::cli {

// How well the governor held the RPM in each session of a .vorq file (or in the one asked
// for), as a field report or as one JSON document.
int runReport(const Arguments& arguments) {
  ArgumentReader reader(arguments);
  const bool json = reader.flag("--json");
  const std::optional<std::string> sessionId = reader.option("--session");
  int exitCode = 0;
  const std::optional<VorqTelemetryFile> file =
      loadVorqFileArgument(reader, "report", "vorq report ARCHIVO [--session ID] [--json]", exitCode);
  if (!file) {
    return exitCode;
  }
  std::vector<const VorqTelemetrySession*> sessions;
  for (const VorqTelemetrySession& session : file->sessions) {
    // Without --session the filter keeps every session.
    if (!sessionId || session.id == *sessionId) {
      sessions.push_back(&session);
    }
  }
  // A --session that matches no session ends the command with the invalid-file exit code.
  if (sessions.empty()) {
    std::cerr << "vorq report: el archivo no tiene ninguna sesión " << *sessionId << "\n";
    return kExitInvalidFile;
  }

  if (json) {
    JsonArray reports;
    for (const VorqTelemetrySession* session : sessions) {
      reports.push_back(flightReportJson(*session, analyseSession(*session)));
    }
    JsonValue document{JsonObject{}};
    document.add("file", file->fileName).add("sessions", std::move(reports));
    std::cout << jsonDocument(document);
  } else {
    std::cout << "Archivo: " << file->fileName << "\n";
    for (const VorqTelemetrySession* session : sessions) {
      std::cout << "\n";
      printFlightReport(std::cout, *session, analyseSession(*session));
    }
  }
  std::cout.flush();
  // A failed write to standard output turns into kExitOtherFailure.
  return std::cout ? 0 : kExitOtherFailure;
}

}  // namespace vorq::cli
