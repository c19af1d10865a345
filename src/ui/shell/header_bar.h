#pragma once

#include <QWidget>

#include "dashboard/dashboard_choices.h"

class QToolButton;

// The 52-high bar at the top of the window: the title line for the current workspace and, in
// the live workspace, the clear and save buttons and the badge of the chosen source kind. A
// narrow window shortens the title with an ellipsis; the buttons and the badge keep their
// places whatever their state and whichever source is chosen.

namespace vorq {

class Chip;
class OneLineText;
class TelemetryDashboard;

// "Vorq KYR DEV · Telemetría en vivo · v0.17.3+29" and its viewer counterpart.
[[nodiscard]] QString workspaceTitle(WorkspaceMode mode);

class HeaderBar : public QWidget {
  Q_OBJECT

 public:
  // The buttons call the controller's operations; the bar follows the workspace choice and the
  // live session by itself.
  HeaderBar(TelemetryDashboard& dashboard, QWidget* parent = nullptr);

  void refresh();

 private:
  TelemetryDashboard& _dashboard;
  OneLineText* _title;
  QToolButton* _clearButton;
  QToolButton* _saveButton;
  Chip* _sourceBadge;
};

}  // namespace vorq
