#pragma once

#include "dashboard/dashboard_choices.h"
#include "ui/widgets/card.h"

// The choice between the two workspaces, shown at the top of both: a card holding one segmented
// control, "Telemetría en vivo" and "Visualizador de vuelos". The screen sets the mode from the
// controller's state; only a user's pick of the other segment is reported.

namespace vorq {

class SegmentedControl;

class WorkspaceSelector : public Card {
  Q_OBJECT

 public:
  explicit WorkspaceSelector(WorkspaceMode mode = WorkspaceMode::live, QWidget* parent = nullptr);

  // Shows `mode` as selected without emitting modeChosen.
  void setMode(WorkspaceMode mode);
  [[nodiscard]] WorkspaceMode mode() const;

 signals:
  // The user picked the segment of `mode`, which was not the selected one.
  void modeChosen(WorkspaceMode mode);

 private:
  SegmentedControl* _segments;
};

}  // namespace vorq
