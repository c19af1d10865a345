#pragma once

#include <QSize>

#include "dashboard/dashboard_host.h"
#include "ui/shell/user_preferences.h"

class QFileDialog;
class QWidget;

// What the controller asks of the window, done with widgets: notices at the bottom of the
// window, the modal no-data question, and the save and open dialogs. Every dialog is opened
// with open() and answers through its callback, so the event loop (and the telemetry) keeps
// running while the user decides. The file dialogs open at a comfortable size, in the folder
// last used for the same purpose when the window has preferences to remember it in.

namespace vorq {

class NoticeArea;

class WindowDashboardHost final : public DashboardHost {
 public:
  // `window` parents the dialogs and holds the notice area; it and `preferences` (when given)
  // must outlive the host.
  explicit WindowDashboardHost(QWidget* window, UserPreferences* preferences = nullptr);

  void showNotice(const DashboardNotice& notice) override;
  void askQuestion(const DashboardQuestion& question, std::function<void(bool accepted)> answer) override;
  void chooseSavePath(const QString& suggestedName, const FileTypeFilter& filter,
                      std::function<void(std::optional<QString> path)> chosen) override;
  void chooseOpenPath(const FileTypeFilter& filter, std::function<void(std::optional<QString> path)> chosen) override;
  void chooseSessionToReplay(const QString& fileName, const std::vector<SessionOption>& sessions,
                             std::function<void(std::optional<int> index)> chosen) override;

  [[nodiscard]] NoticeArea* noticeArea() const { return _notices; }

 private:
  // Sizes `dialog`, starts it in the folder last used for `purpose`, opens it (it deletes
  // itself once closed) and hands its first chosen file (or nothing, when cancelled) to
  // `chosen`, remembering the file's folder.
  void _openFileDialog(QFileDialog* dialog, FileDialogPurpose purpose,
                       std::function<void(std::optional<QString> path)> chosen);

  QWidget* _window;
  UserPreferences* _preferences;
  NoticeArea* _notices;
};

// "Telemetría Vorq (*.vorq)".
[[nodiscard]] QString nameFilter(const FileTypeFilter& filter);

// The file dialog's size: roomy enough for whole names, sizes and dates, within `available`
// (the screen's free area).
[[nodiscard]] QSize fileDialogSize(const QSize& available);

}  // namespace vorq
