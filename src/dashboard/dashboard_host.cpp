/*
 * Default host behaviour: the first session is chosen at once, and folders are shown through the
 * system file manager.
 */
#include "dashboard/dashboard_host.h"

#include "dashboard/folder_opener.h"

namespace vorq {

void DashboardHost::chooseSessionToReplay(const QString& /*fileName*/, const std::vector<SessionOption>& sessions,
                                          std::function<void(std::optional<int> index)> chosen) {
  // An empty list yields nothing, as a cancel would.
  chosen(sessions.empty() ? std::nullopt : std::optional<int>(0));
}

std::optional<QString> DashboardHost::openFolder(const QString& folder) {
  return openFolderInFileManager(folder);
}

}  // namespace vorq
