#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "dashboard/dashboard_host.h"

namespace vorq::cli {

// The live session's host when there is no window: notices go to the caller, and the no-data
// question is printed and answered "keep waiting". There are no file dialogs: the recording
// saves to the path it was given.
class HeadlessHost final : public DashboardHost {
 public:
  // Receives every notice (failures and information alike).
  std::function<void(const DashboardNotice&)> onNotice;
  // Receives the text of each question before it is answered.
  std::function<void(const QString&)> onQuestion;

  void showNotice(const DashboardNotice& notice) override;
  void askQuestion(const DashboardQuestion& question, std::function<void(bool)> answer) override;
  void chooseSavePath(const QString& suggestedName, const FileTypeFilter& filter,
                      std::function<void(std::optional<QString>)> chosen) override;
  void chooseOpenPath(const FileTypeFilter& filter, std::function<void(std::optional<QString>)> chosen) override;
  std::optional<QString> openFolder(const QString& folder) override;
};

}  // namespace vorq::cli
