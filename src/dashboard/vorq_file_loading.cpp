/*
 * Opens one .vorq file and packs the outcome, either the decoded file or the failure notice, into
 * a result that always carries the display name.
 */
#include "dashboard/vorq_file_loading.h"

#include "container/vorq_file_opening.h"
#include "dashboard/session_file_names.h"

namespace vorq {

VorqFileLoadResult loadVorqFile(const QString& path) {
  VorqFileLoadResult result{.displayName = displayNameOfPath(path)};
  VorqFileOpening opening = openVorqFile(localFilePath(path));
  if (auto* file = std::get_if<VorqTelemetryFile>(&opening)) {
    result.file = std::move(*file);
  } else {
    result.failureNotice = QString::fromStdString(std::get<VorqFileOpenFailure>(opening).notice());
  }
  return result;
}

}  // namespace vorq
