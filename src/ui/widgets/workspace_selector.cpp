/*
 * Wraps a two-segment SegmentedControl in a card and maps between its selected index and
 * WorkspaceMode by plain casts in both directions. The constructor seeds the index from the mode,
 * setMode and mode() cast across, and a selectionChanged index is re-emitted as modeChosen. A new
 * mode therefore needs a segment at the same position.
 */
#include "ui/widgets/workspace_selector.h"

#include <QVBoxLayout>

#include "ui/widgets/segmented_control.h"

namespace vorq {

WorkspaceSelector::WorkspaceSelector(WorkspaceMode mode, QWidget* parent)
    : Card(parent),
      // The segments follow the declaration order of WorkspaceMode, so a mode is its index.
      _segments(new SegmentedControl(
          {
              {.text = QStringLiteral("Telemetría en vivo"), .objectName = QStringLiteral("workspace-live-option")},
              {.text = QStringLiteral("Visualizador de vuelos"),
               .objectName = QStringLiteral("workspace-viewer-option")},
          },
          static_cast<int>(mode), this)) {
  setObjectName(QStringLiteral("workspace-selector"));
  setAccessibleName(QStringLiteral("Espacio de trabajo"));
  setColumnLayout(8)->addWidget(_segments);
  // Fixed in both directions, so the card keeps its size hint instead of stretching with the
  // layout it sits in.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(_segments, &SegmentedControl::selectionChanged, this,
          [this](int index) { emit modeChosen(static_cast<WorkspaceMode>(index)); });
}

void WorkspaceSelector::setMode(WorkspaceMode mode) {
  _segments->setSelectedIndex(static_cast<int>(mode));
}

WorkspaceMode WorkspaceSelector::mode() const {
  return static_cast<WorkspaceMode>(_segments->selectedIndex());
}

}  // namespace vorq
