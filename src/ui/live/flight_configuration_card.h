#pragma once

#include <QList>
#include <optional>

#include "telemetry/flight_configuration.h"
#include "ui/widgets/card.h"

class QLabel;

// The flight programme the timer reported, as seven labelled values that wrap when narrow, or a
// waiting line until one has arrived. The ESC limit and the laboratory fields are left out.

namespace vorq {

class ValueCell;

class FlightConfigurationCard : public Card {
  Q_OBJECT

 public:
  explicit FlightConfigurationCard(QWidget* parent = nullptr);

  void render(const std::optional<FlightConfiguration>& configuration);

  [[nodiscard]] const QList<ValueCell*>& cells() const { return _cells; }

 private:
  QLabel* _waiting;
  QWidget* _values;
  QList<ValueCell*> _cells;
  std::optional<FlightConfiguration> _shown;
  bool _rendered = false;
};

}  // namespace vorq
