#pragma once

#include <QMenuBar>

class QAction;

// The window's flat menu bar: "Archivo", "Ver", "Herramientas" and "Ayuda". Entries without an
// action yet are shown disabled; the others follow the workspace and the opened file.
// No entry has a keyboard shortcut.

namespace vorq {

class TelemetryDashboard;

class DashboardMenuBar : public QMenuBar {
  Q_OBJECT

 public:
  DashboardMenuBar(TelemetryDashboard& dashboard, QWidget* parent = nullptr);

  void refresh();

 signals:
  // "Salir": the window closes, which ends the program.
  void quitRequested();
  // "Acerca de...".
  void aboutRequested();

 private:
  TelemetryDashboard& _dashboard;
  QAction* _closeFile;
  QAction* _showLive;
  QAction* _showViewer;
};

}  // namespace vorq
