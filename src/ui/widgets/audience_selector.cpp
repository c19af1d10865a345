/*
 * Maps the three audience modes to a segmented control by position, so a mode and its segment
 * index are the same number in both directions. User picks arrive through selectionChanged and are
 * re-emitted as modeChosen. setMode only sets the index.
 */
#include "ui/widgets/audience_selector.h"

#include <QVBoxLayout>

#include "ui/widgets/segmented_control.h"

namespace vorq {

AudienceSelector::AudienceSelector(AudienceMode mode, QWidget* parent)
    : Card(parent),
      // The segments follow the declaration order of AudienceMode, so a mode is its index.
      _segments(new SegmentedControl(
          {
              {.text = QStringLiteral("Básico"), .objectName = QStringLiteral("audience-basic-option")},
              {.text = QStringLiteral("Avanzado"), .objectName = QStringLiteral("audience-advanced-option")},
              {.text = QStringLiteral("Desarrollo"), .objectName = QStringLiteral("audience-development-option")},
          },
          static_cast<int>(mode), this)) {
  setObjectName(QStringLiteral("audience-selector"));
  setAccessibleName(QStringLiteral("Nivel de detalle"));
  setColumnLayout(8)->addWidget(_segments);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // The cast takes the index as a mode directly, so reordering the segments without reordering the
  // enum would report the wrong mode.
  connect(_segments, &SegmentedControl::selectionChanged, this,
          [this](int index) { emit modeChosen(static_cast<AudienceMode>(index)); });
}

void AudienceSelector::setMode(AudienceMode mode) {
  _segments->setSelectedIndex(static_cast<int>(mode));
}

AudienceMode AudienceSelector::mode() const {
  return static_cast<AudienceMode>(_segments->selectedIndex());
}

}  // namespace vorq
