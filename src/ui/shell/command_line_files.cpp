#include "ui/shell/command_line_files.h"

#include <QFileInfo>

#include "dashboard/telemetry_dashboard.h"

namespace vorq {

std::optional<QString> vorqFileFromArguments(const QStringList& arguments) {
  bool optionsEnded = false;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (!optionsEnded && argument == QStringLiteral("--")) {
      optionsEnded = true;
      continue;
    }
    if (argument.isEmpty() || (!optionsEnded && argument.startsWith(QLatin1Char('-')))) continue;
    return argument;
  }
  return std::nullopt;
}

void openFilesFromCommandLine(TelemetryDashboard& dashboard, const QStringList& arguments) {
  if (const std::optional<QString> file = vorqFileFromArguments(arguments)) {
    // Absolute, so the notice and any later "open folder" do not depend on where the program
    // was started from.
    dashboard.openVorqFileAt(QFileInfo(*file).absoluteFilePath());
  }
}

}  // namespace vorq
