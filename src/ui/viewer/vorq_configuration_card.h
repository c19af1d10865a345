#pragma once

#include "container/json_value.h"
#include "ui/widgets/card.h"

class QLabel;

// The flight configuration saved with a session: one labelled cell per setting the station
// knows, in the file's own order, or a line saying the file holds none of them.

namespace vorq {

class FlowLayout;

class VorqConfigurationCard : public Card {
  Q_OBJECT

 public:
  explicit VorqConfigurationCard(QWidget* parent = nullptr);

  void showConfiguration(const JsonObject& configuration);

 private:
  QWidget* _cells;
  FlowLayout* _cellLayout;
  QLabel* _noKnownConfiguration;
};

}  // namespace vorq
