#pragma once

#include <QWidget>

#include "dashboard/dashboard_choices.h"

class QMenu;
class QPushButton;
class QStackedLayout;

// The flight viewer workspace: the workspace and audience selectors with the button that opens
// a .vorq file, the title, and either the empty state or the opened file.
//
// It follows the opened flight and the view choices: the file's content is rebuilt when another
// file is opened or another session chosen, and only relabelled when the audience changes.

namespace vorq {

class AudienceSelector;
class EmptyFlightViewer;
class OpenedFlightViewer;
class TelemetryDashboard;
class UserPreferences;
class WorkspaceSelector;

class FlightViewer : public QWidget {
  Q_OBJECT

 public:
  // The controller must outlive the viewer.
  explicit FlightViewer(TelemetryDashboard& dashboard, QWidget* parent = nullptr);

  // Where the chart's panels are remembered; none (the default) remembers nothing.
  void setPreferences(UserPreferences* preferences);

  [[nodiscard]] OpenedFlightViewer* openedFile() const { return _opened; }

 private:
  void _showChoices();
  void _showFile();
  void _showSelectedSession();
  void _showAudience();
  void _showComparison();
  void _fillCompareMenu();
  [[nodiscard]] int _selectedIndex() const;

  TelemetryDashboard& _dashboard;
  WorkspaceSelector* _workspaceSelector;
  AudienceSelector* _audienceSelector;
  QPushButton* _openButton;
  QPushButton* _compareButton;
  QMenu* _compareMenu;
  QStackedLayout* _content;
  EmptyFlightViewer* _empty;
  OpenedFlightViewer* _opened;
  bool _showingFile = false;
};

}  // namespace vorq
