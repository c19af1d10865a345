#pragma once

#include "ui/widgets/card.h"

// What the flight viewer shows while no file is open: a picture and a hint to open a
// recording, centred in a card that fills the viewer.

namespace vorq {

class EmptyFlightViewer : public Card {
  Q_OBJECT

 public:
  static constexpr int kMaximumContentWidth = 520;

  explicit EmptyFlightViewer(QWidget* parent = nullptr);
};

}  // namespace vorq
