#pragma once

#include <QWidget>
#include <memory>

class QStackedWidget;

// The program's one window: the header bar, the menu bar, and the workspace area showing the
// live workspace or the flight viewer. It owns the controller and answers what the controller
// asks of a window (notices, the no-data question, file dialogs). Each part of the window
// follows the document it shows; the window itself follows only the workspace choice and
// whether a file is being opened.

namespace vorq {

class DashboardClock;
class DashboardMenuBar;
class FileOpeningBar;
class HeaderBar;
class FlightViewer;
class LiveWorkspace;
class TelemetryDashboard;
class TelemetrySourceFactory;
class WindowDashboardHost;

class TelemetryDashboardWindow : public QWidget {
  Q_OBJECT

 public:
  // The factory and the clock must outlive the window. The controller starts listening to its
  // first source and lists the serial ports at once.
  TelemetryDashboardWindow(TelemetrySourceFactory& sources, DashboardClock& clock, QWidget* parent = nullptr);
  ~TelemetryDashboardWindow() override;

  [[nodiscard]] TelemetryDashboard& dashboard() const { return *_dashboard; }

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
