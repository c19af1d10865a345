#pragma once

namespace vorq::cli {

// Keeps Qt's own diagnostics ("QStandardPaths: XDG_RUNTIME_DIR not set…", font and platform
// warnings) from the user of the tool: every message the tool means for its user it prints
// itself, in Spanish. Only a fatal message, which ends the process, is still shown.
void silenceQtDiagnostics();

}  // namespace vorq::cli
