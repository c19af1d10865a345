#include "dashboard/dashboard_host.h"

#include "dashboard/folder_opener.h"

namespace vorq {

std::optional<QString> DashboardHost::openFolder(const QString& folder) {
  return openFolderInFileManager(folder);
}

}  // namespace vorq
