#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Opening a recording the way desktop users do: a double-click on a .vorq file (or "Abrir con")
// starts the program with the file's path as its argument.

namespace vorq {

class TelemetryDashboard;

// The file named on the command line `arguments` (the program name first, Qt's own options
// already taken out): the first argument that is not an option. After "--" everything is a
// file, so a name that starts with "-" can still be given.
[[nodiscard]] std::optional<QString> vorqFileFromArguments(const QStringList& arguments);

// Opens that file, if any, through the same path as the open dialog: the viewer on its first
// session, or the same notices when the file cannot be read. Call once the window is shown.
void openFilesFromCommandLine(TelemetryDashboard& dashboard, const QStringList& arguments);

}  // namespace vorq
