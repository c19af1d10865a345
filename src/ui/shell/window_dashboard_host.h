#pragma once

#include "dashboard/dashboard_host.h"

class QFileDialog;
class QWidget;

// What the controller asks of the window, done with widgets: notices at the bottom of the
// window, the modal no-data question, and the save and open dialogs. Every dialog is opened
// with open() and answers through its callback, so the event loop (and the telemetry) keeps
// running while the user decides.

namespace vorq {

class NoticeArea;

class WindowDashboardHost final : public DashboardHost {
 public:
  // `window` parents the dialogs and holds the notice area; it must outlive the host.
  explicit WindowDashboardHost(QWidget* window);

  void showNotice(const DashboardNotice& notice) override;
  void askQuestion(const DashboardQuestion& question, std::function<void(bool accepted)> answer) override;
  void chooseSavePath(const QString& suggestedName, const FileTypeFilter& filter,
                      std::function<void(std::optional<QString> path)> chosen) override;
  void chooseOpenPath(const FileTypeFilter& filter, std::function<void(std::optional<QString> path)> chosen) override;

  [[nodiscard]] NoticeArea* noticeArea() const { return _notices; }

 private:
  // Opens `dialog`, which deletes itself once closed, and hands its first chosen file (or
  // nothing, when cancelled) to `chosen`.
  static void _openFileDialog(QFileDialog* dialog, std::function<void(std::optional<QString> path)> chosen);

  QWidget* _window;
  NoticeArea* _notices;
};

// "Telemetría Vorq (*.vorq)".
[[nodiscard]] QString nameFilter(const FileTypeFilter& filter);

}  // namespace vorq
