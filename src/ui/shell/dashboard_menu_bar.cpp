/*
 * Builds the in-window menu bar and wires its working entries either straight to
 * TelemetryDashboard slots or to the bar's own quit and about signals. Placeholder entries get
 * object names but no connections and stay disabled. refresh keeps "Cerrar archivo" enabled only
 * while a file is open, and it disables the entry for whichever workspace is already shown. It
 * runs once at construction and again on each workspace change and each change of the opened
 * flight's file.
 */
#include "ui/shell/dashboard_menu_bar.h"

#include <QAction>
#include <QMenu>

#include "dashboard/telemetry_dashboard.h"

namespace vorq {
namespace {

// The object name gives each menu a stable handle for findChild lookups and style sheets.
QMenu* addNamedMenu(QMenuBar* bar, const QString& title, const char* objectName) {
  QMenu* menu = bar->addMenu(title);
  menu->setObjectName(QString::fromLatin1(objectName));
  return menu;
}

// The object name gives each action a stable handle, and the action is returned so callers can
// connect it or keep it.
QAction* addEntry(QMenu* menu, const QString& text, const char* objectName) {
  QAction* action = menu->addAction(text);
  action->setObjectName(QString::fromLatin1(objectName));
  return action;
}

// An entry that does nothing yet: visible, so users know it is coming, but never enabled.
void addDisabledEntry(QMenu* menu, const QString& text, const char* objectName) {
  addEntry(menu, text, objectName)->setEnabled(false);
}

}  // namespace

DashboardMenuBar::DashboardMenuBar(TelemetryDashboard& dashboard, QWidget* parent)
    : QMenuBar(parent), _dashboard(dashboard) {
  setObjectName(QStringLiteral("menu-bar"));
  // Inside the window, under the header bar, on every platform.
  setNativeMenuBar(false);

  QMenu* file = addNamedMenu(this, QStringLiteral("Archivo"), "file-menu");
  QAction* open = addEntry(file, QStringLiteral("Abrir archivo Vorq..."), "open-vorq-file-action");
  // The three entries refresh toggles are kept as members; the others are only needed here for
  // their connections.
  _closeFile = addEntry(file, QStringLiteral("Cerrar archivo"), "close-vorq-file-action");
  file->addSeparator();
  QAction* quit = addEntry(file, QStringLiteral("Salir"), "quit-action");

  QMenu* view = addNamedMenu(this, QStringLiteral("Ver"), "view-menu");
  _showLive = addEntry(view, QStringLiteral("Telemetría en vivo"), "show-live-telemetry-action");
  _showViewer = addEntry(view, QStringLiteral("Visualizador de vuelos"), "show-flight-viewer-action");
  view->addSeparator();
  addDisabledEntry(view, QStringLiteral("Mostrar diagnóstico de conexión"), "connection-diagnostics-action");
  // The chart's own button resets its zoom.
  addDisabledEntry(view, QStringLiteral("Restablecer zoom"), "reset-zoom-action");

  QMenu* tools = addNamedMenu(this, QStringLiteral("Herramientas"), "tools-menu");
  addDisabledEntry(tools, QStringLiteral("Configuración"), "settings-action");

  QMenu* help = addNamedMenu(this, QStringLiteral("Ayuda"), "help-menu");
  addDisabledEntry(help, QStringLiteral("Manual"), "manual-action");
  QAction* about = addEntry(help, QStringLiteral("Acerca de..."), "about-action");

  // The dashboard is the context object, so these connections are dropped if the dashboard is
  // destroyed first.
  connect(open, &QAction::triggered, &_dashboard, &TelemetryDashboard::openVorqFile);
  connect(_closeFile, &QAction::triggered, &_dashboard, &TelemetryDashboard::closeVorqFile);
  // Quit and about are only forwarded as signals; whoever owns the bar decides what they do.
  connect(quit, &QAction::triggered, this, &DashboardMenuBar::quitRequested);
  connect(_showLive, &QAction::triggered, &_dashboard, &TelemetryDashboard::showLiveTelemetry);
  connect(_showViewer, &QAction::triggered, &_dashboard, &TelemetryDashboard::showFlightViewer);
  connect(about, &QAction::triggered, this, &DashboardMenuBar::aboutRequested);
  connect(&_dashboard, &TelemetryDashboard::workspaceChanged, this, &DashboardMenuBar::refresh);
  connect(&_dashboard.flight(), &OpenedFlight::fileChanged, this, &DashboardMenuBar::refresh);
  // Sets the initial enabled states before any signal has fired.
  refresh();
}

void DashboardMenuBar::refresh() {
  _closeFile->setEnabled(_dashboard.flight().file().has_value());
  // For example, in live mode "Telemetría en vivo" is disabled and "Visualizador de vuelos"
  // enabled, and the other way round in viewer mode.
  _showLive->setEnabled(_dashboard.workspaceMode() != WorkspaceMode::live);
  _showViewer->setEnabled(_dashboard.workspaceMode() != WorkspaceMode::viewer);
}

}  // namespace vorq
