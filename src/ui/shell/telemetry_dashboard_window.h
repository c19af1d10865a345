#pragma once

#include <QSize>
#include <QWidget>
#include <memory>

class QStackedWidget;

// The program's one window: the header bar, the menu bar, and the workspace area showing the
// live workspace or the flight viewer. It owns the controller and answers what the controller
// asks of a window (notices, the no-data question, file dialogs). Each part of the window
// follows the document it shows; the window itself follows only the workspace choice and
// whether a file is being opened. Given preferences, it remembers its size and place and the
// audience level between runs, and the folders of its file dialogs.

namespace vorq {

class DashboardClock;
class DashboardMenuBar;
class FileOpeningBar;
class HeaderBar;
class FlightViewer;
class LiveWorkspace;
class TelemetryDashboard;
class TelemetrySourceFactory;
class UserPreferences;
class WindowDashboardHost;

class TelemetryDashboardWindow : public QWidget {
  Q_OBJECT

 public:
  // The factory, the clock and the preferences (when given) must outlive the window. The
  // controller starts listening to its first source and lists the serial ports at once; the
  // audience level is the one remembered, if any.
  TelemetryDashboardWindow(TelemetrySourceFactory& sources, DashboardClock& clock,
                           UserPreferences* preferences = nullptr, QWidget* parent = nullptr);
  ~TelemetryDashboardWindow() override;

  [[nodiscard]] TelemetryDashboard& dashboard() const { return *_dashboard; }

  // Shows the window where it was last closed; the first time, at kFirstRunSize in the middle
  // of its screen, or maximised on a screen too small for that.
  void showWhereRemembered();

  // Large enough for an opened flight to show its chart without scrolling.
  static constexpr QSize kFirstRunSize{1600, 960};

  // The about box, over this window.
  void showAbout();
  // Closes without asking about an unsaved recording, which stays in its recovery journal: the
  // system is ending the program (a termination signal, the end of the desktop session).
  void closeWithoutQuestion();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void _showWorkspace();
  void _showOpening();

  UserPreferences* _preferences;
  std::unique_ptr<WindowDashboardHost> _host;
  std::unique_ptr<TelemetryDashboard> _dashboard;
  HeaderBar* _header = nullptr;
  DashboardMenuBar* _menuBar = nullptr;
  FileOpeningBar* _openingBar = nullptr;
  QStackedWidget* _workspaces = nullptr;
  LiveWorkspace* _liveWorkspace = nullptr;
  FlightViewer* _viewerWorkspace = nullptr;
  // The user answered the question about an unsaved recording, or the system is ending us.
  bool _leaving = false;
};

}  // namespace vorq
