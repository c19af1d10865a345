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

// Counts a decode running on a thread of its own for as long as it lives. A program that ends
// while one runs must not wait for it, nor tear down what it uses under it.
class BackgroundDecode {
 public:
  BackgroundDecode();
  ~BackgroundDecode();
  BackgroundDecode(const BackgroundDecode&) = delete;
  BackgroundDecode& operator=(const BackgroundDecode&) = delete;

  // Decodes still running in this process, abandoned ones included.
  [[nodiscard]] static int running();
};

}  // namespace vorq
