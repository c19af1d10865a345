#pragma once

#include "ui/widgets/card.h"

// Shown while the timer is in its acceleration phase, to say why the governor is not yet on:
// the firmware is still finding the RPM and capturing its working point.

namespace vorq {

class AcquisitionNotice : public Card {
  Q_OBJECT

 public:
  explicit AcquisitionNotice(QWidget* parent = nullptr);
};

}  // namespace vorq
