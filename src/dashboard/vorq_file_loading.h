#pragma once

#include <QString>
#include <optional>

#include "container/vorq_telemetry_file.h"

namespace vorq {

// What became of opening one .vorq file: the decoded file, or the notice that says why not.
struct VorqFileLoadResult {
  QString displayName;
  std::optional<VorqTelemetryFile> file{};
  QString failureNotice{};
};

// Reads and decodes the file at `path`. Never throws: every failure becomes the notice the user
// sees. Safe to run on any thread (it touches nothing shared).
VorqFileLoadResult loadVorqFile(const QString& path);

}  // namespace vorq
