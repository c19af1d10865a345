#pragma once

#include <QWidget>

class QLabel;

// Stands in for the flight viewer until it is built: the workspace and audience selectors, so
// the user can go back, and the name of the opened file, if any.

namespace vorq {

class AudienceSelector;
class TelemetryDashboard;
class WorkspaceSelector;

class FlightViewerPlaceholder : public QWidget {
  Q_OBJECT

 public:
  FlightViewerPlaceholder(TelemetryDashboard& dashboard, QWidget* parent = nullptr);

 private:
  void _refresh();

  TelemetryDashboard& _dashboard;
  WorkspaceSelector* _workspaceSelector;
  AudienceSelector* _audienceSelector;
  QLabel* _fileText;
};

}  // namespace vorq
