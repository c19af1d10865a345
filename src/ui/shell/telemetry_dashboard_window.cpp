#include "ui/shell/telemetry_dashboard_window.h"

#include <QCloseEvent>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "dashboard/station_data_folder.h"
#include "dashboard/telemetry_dashboard.h"
#include "ui/library/library_window.h"
#include "ui/live/live_workspace.h"
#include "ui/shell/about_box.h"
#include "ui/shell/application_info.h"
#include "ui/shell/dashboard_menu_bar.h"
#include "ui/shell/file_opening_bar.h"
#include "ui/shell/header_bar.h"
#include "ui/shell/notice_area.h"
#include "ui/shell/unsaved_recording_question.h"
#include "ui/shell/user_preferences.h"
#include "ui/shell/window_dashboard_host.h"
#include "ui/viewer/flight_viewer.h"

namespace vorq {

TelemetryDashboardWindow::TelemetryDashboardWindow(TelemetrySourceFactory& sources, DashboardClock& clock,
                                                   UserPreferences* preferences, QWidget* parent)
    : QWidget(parent),
      _preferences(preferences),
      _host(std::make_unique<WindowDashboardHost>(this, preferences)),
      _dashboard(std::make_unique<TelemetryDashboard>(sources, clock, *_host)) {
  setObjectName(QStringLiteral("dashboard-window"));
  setWindowTitle(applicationName());
  setAttribute(Qt::WA_StyledBackground, true);
  // Tool tips explain the icon-only buttons, disabled ones included, and a user reads them
  // while another window (a dialog, the file manager) has the focus as well.
  setAttribute(Qt::WA_AlwaysShowToolTips, true);
  resize(1280, 860);

  _header = new HeaderBar(*_dashboard, this);
  _menuBar = new DashboardMenuBar(*_dashboard, this);
  _openingBar = new FileOpeningBar(this);
  _workspaces = new QStackedWidget(this);
  _workspaces->setObjectName(QStringLiteral("workspaces"));
  _liveWorkspace = new LiveWorkspace(*_dashboard, _workspaces);
  _viewerWorkspace = new FlightViewer(*_dashboard, _workspaces);
  _liveWorkspace->setPreferences(preferences);
  _viewerWorkspace->setPreferences(preferences);
  _workspaces->addWidget(_liveWorkspace);
  _workspaces->addWidget(_viewerWorkspace);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(_header);
  column->addWidget(_menuBar);
  column->addWidget(_openingBar);
  column->addWidget(_workspaces, 1);
  // The notices float above everything else in the window.
  _host->noticeArea()->raise();

  connect(_menuBar, &DashboardMenuBar::quitRequested, this, &QWidget::close);
  connect(_menuBar, &DashboardMenuBar::aboutRequested, this, &TelemetryDashboardWindow::showAbout);
  connect(_menuBar, &DashboardMenuBar::libraryRequested, this, &TelemetryDashboardWindow::showLibrary);
  connect(_dashboard.get(), &TelemetryDashboard::workspaceChanged, this, &TelemetryDashboardWindow::_showWorkspace);
  connect(&_dashboard->flight(), &OpenedFlight::openingChanged, this, &TelemetryDashboardWindow::_showOpening);
  _dashboard->initState();
  if (_preferences != nullptr) {
    if (const std::optional<AudienceMode> audience = _preferences->audience()) _dashboard->setAudienceMode(*audience);
  }
  _showWorkspace();
  _showOpening();
}

TelemetryDashboardWindow::~TelemetryDashboardWindow() {
  // The widgets and dialogs read the controller and answer to it, so they go first; the
  // controller then goes before the host it talks to.
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
  _dashboard.reset();
}

void TelemetryDashboardWindow::showWhereRemembered() {
  if (_preferences != nullptr) {
    if (const std::optional<QByteArray> geometry = _preferences->windowGeometry();
        geometry && restoreGeometry(*geometry)) {
      show();
      return;
    }
  }
  const QScreen* screen = this->screen();
  const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(QPoint(0, 0), kFirstRunSize);
  if (available.width() >= kFirstRunSize.width() && available.height() >= kFirstRunSize.height()) {
    resize(kFirstRunSize);
    move(available.center() - rect().center());
    show();
    return;
  }
  // Sized to the screen as well, for a desktop whose window manager does not maximise.
  setGeometry(available);
  showMaximized();
}

void TelemetryDashboardWindow::showAbout() {
  AboutBox::showOver(this);
}

void TelemetryDashboardWindow::showLibrary() {
  if (_library == nullptr) {
    // A window of its own, but a child of this one: it closes with the program.
    _library = new LibraryWindow(libraryDatabasePath(), this);
    connect(_library, &LibraryWindow::sessionOpenRequested, this, [this](const QString& path, const QString& session) {
      _dashboard->openVorqFileAt(path, session.toStdString());
      raise();
      activateWindow();
    });
    connect(_library, &LibraryWindow::sessionsCompareRequested, this,
            [this](const std::vector<SessionReference>& sessions) {
              _dashboard->compareSessions(sessions);
              raise();
              activateWindow();
            });
    // Its own size, but never more than the screen it opens on.
    if (const QScreen* screen = this->screen()) {
      const QRect available = screen->availableGeometry();
      _library->resize(_library->size().boundedTo(available.size() * 0.95));
      _library->move(available.center() - _library->rect().center());
    }
  }
  _library->show();
  _library->raise();
  _library->activateWindow();
}

void TelemetryDashboardWindow::closeWithoutQuestion() {
  _leaving = true;
  close();
}

void TelemetryDashboardWindow::closeEvent(QCloseEvent* event) {
  if (!_leaving && _dashboard->live().hasUnsavedSamples()) {
    event->ignore();
    QPointer<TelemetryDashboardWindow> self(this);
    guardUnsavedRecording(this, _dashboard->live(), RecordingLoss::quitting, [self] {
      // Closed from the event loop, not from inside the answer.
      if (self != nullptr) QTimer::singleShot(0, self, &TelemetryDashboardWindow::closeWithoutQuestion);
    });
    return;
  }
  if (_preferences != nullptr) {
    _preferences->setWindowGeometry(saveGeometry());
    _preferences->setAudience(_dashboard->audienceMode());
  }
  // Closing the window ends the program: the source lets go of its port or socket now, an
  // unsaved recording stays in its recovery journal, and the library's window goes too.
  if (_library != nullptr) _library->close();
  _dashboard->dispose();
  QWidget::closeEvent(event);
}

void TelemetryDashboardWindow::_showWorkspace() {
  const bool live = _dashboard->workspaceMode() == WorkspaceMode::live;
  _workspaces->setCurrentWidget(live ? static_cast<QWidget*>(_liveWorkspace) : _viewerWorkspace);
}

void TelemetryDashboardWindow::_showOpening() {
  const bool opening = _dashboard->flight().isOpening();
  _openingBar->setVisible(opening);
  if (opening) {
    setCursor(Qt::BusyCursor);
  } else {
    unsetCursor();
  }
}

}  // namespace vorq
