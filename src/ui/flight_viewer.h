#pragma once

#include <QWidget>
#include <optional>

#include "dashboard/dashboard_choices.h"

class QPushButton;
class QStackedLayout;

// The flight viewer workspace: the workspace and audience selectors with the button that opens
// a .vorq file, the title, and either the empty state or the opened file.
//
// It follows the controller's changed() like every screen, but rebuilds the file's content only
// when the file, the session or the audience has changed: the controller changes ten times a
// second while a source runs, and none of that touches a recorded file.

namespace vorq {

class AudienceSelector;
class EmptyFlightViewer;
class OpenedFlightViewer;
class TelemetryDashboard;
class WorkspaceSelector;

class FlightViewer : public QWidget {
  Q_OBJECT

 public:
  // The controller must outlive the viewer.
  explicit FlightViewer(TelemetryDashboard& dashboard, QWidget* parent = nullptr);

  [[nodiscard]] OpenedFlightViewer* openedFile() const { return _opened; }

 private:
  // What the opened part currently shows. The file is told apart by the address of its session
  // list: a newly opened file is decoded while the previous one is still held, so the two can
  // never share it, and closing a file is seen (as no file) before another can be opened.
  struct Shown {
    const void* sessions = nullptr;
    int sessionIndex = 0;
    AudienceMode audience = AudienceMode::basic;
  };

  void _refresh();

  TelemetryDashboard& _dashboard;
  WorkspaceSelector* _workspaceSelector;
  AudienceSelector* _audienceSelector;
  QPushButton* _openButton;
  QStackedLayout* _content;
  EmptyFlightViewer* _empty;
  OpenedFlightViewer* _opened;
  std::optional<Shown> _shown;
};

}  // namespace vorq
