/*
 * Stands in for the window. Each request the controller makes is appended, with its callback, to a
 * public vector, so a test can inspect what was asked and answer later, even after the controller
 * is gone. openFolder alone answers at once.
 */
#pragma once

#include <QStringList>
#include <optional>
#include <vector>

#include "dashboard/dashboard_host.h"

namespace vorq::testing {

// Remembers every request the controller makes of the window; the test answers them.
class RecordingHost final : public DashboardHost {
 public:
  struct AskedQuestion {
    Question question;
    std::function<void(bool)> answer;
  };
  struct SaveRequest {
    QString suggestedName;
    FileTypeFilter filter;
    std::function<void(std::optional<QString>)> answer;
  };
  struct OpenRequest {
    FileTypeFilter filter;
    std::function<void(std::optional<QString>)> answer;
  };

  void showNotice(const Notice& notice) override { notices.push_back(notice); }
  void askQuestion(const Question& question, std::function<void(bool)> answer) override {
    questions.push_back({question, std::move(answer)});
  }
  void chooseSavePath(const QString& suggestedName, const FileTypeFilter& filter,
                      std::function<void(std::optional<QString>)> answer) override {
    saveRequests.push_back({suggestedName, filter, std::move(answer)});
  }
  void chooseOpenPath(const FileTypeFilter& filter, std::function<void(std::optional<QString>)> answer) override {
    openRequests.push_back({filter, std::move(answer)});
  }
  std::optional<QString> openFolder(const QString& folder) override {
    openedFolders.push_back(folder);
    // Empty by default, so no error is reported unless a test sets folderError.
    return folderError;
  }

  // Texts in arrival order, so one assertion can compare them all.
  [[nodiscard]] QStringList noticeTexts() const {
    QStringList texts;
    for (const Notice& notice : notices) {
      texts.push_back(notice.text);
    }
    return texts;
  }

  std::vector<Notice> notices;
  std::vector<AskedQuestion> questions;
  std::vector<SaveRequest> saveRequests;
  std::vector<OpenRequest> openRequests;
  QStringList openedFolders;
  std::optional<QString> folderError;
};

}  // namespace vorq::testing
