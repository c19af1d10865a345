#pragma once

#include "dashboard/dashboard_choices.h"
#include "ui/widgets/card.h"

// The detail level the screens show, one setting shared by both workspaces: a card holding one
// segmented control, "Básico", "Avanzado" and "Desarrollo". The screen sets the mode from the
// controller's state; only a user's pick of another segment is reported.

namespace vorq {

class SegmentedControl;

class AudienceSelector : public Card {
  Q_OBJECT

 public:
  explicit AudienceSelector(AudienceMode mode = AudienceMode::basic, QWidget* parent = nullptr);

  // Shows `mode` as selected without emitting modeChosen.
  void setMode(AudienceMode mode);
  [[nodiscard]] AudienceMode mode() const;

 signals:
  // The user picked the segment of `mode`, which was not the selected one.
  void modeChosen(AudienceMode mode);

 private:
  SegmentedControl* _segments;
};

}  // namespace vorq
