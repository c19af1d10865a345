#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "dashboard/dashboard_host.h"

namespace vorq::cli {

// The controller's host when there is no window: notices go to the caller, the no-data
// question is printed and answered "keep waiting", and the save dialog is answered with the
// file named on the command line.
class HeadlessHost final : public DashboardHost {
 public:
  explicit HeadlessHost(QString outputPath) : _outputPath(std::move(outputPath)) {}

  // Receives every notice (failures and information alike).
  std::function<void(const Notice&)> onNotice;
  // Receives the text of each question before it is answered.
  std::function<void(const QString&)> onQuestion;

  void showNotice(const Notice& notice) override;
  void askQuestion(const Question& question, std::function<void(bool)> answer) override;
  void chooseSavePath(const QString& suggestedName, const FileTypeFilter& filter,
                      std::function<void(std::optional<QString>)> chosen) override;
  void chooseOpenPath(const FileTypeFilter& filter, std::function<void(std::optional<QString>)> chosen) override;
  std::optional<QString> openFolder(const QString& folder) override;

 private:
  QString _outputPath;
};

}  // namespace vorq::cli
