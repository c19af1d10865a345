/*
 * Shows the timer's reported flight programme as labelled value cells in a wrapping flow layout.
 * kValues pairs each label with a formatter; the constructor makes one cell per entry in the same
 * order, and render fills cell i from entry i, so the table order is the display order. Until a
 * configuration arrives only the waiting line is visible.
 */
#include "ui/live/flight_configuration_card.h"

#include <QLabel>
#include <QVBoxLayout>

#include "look/widgets/flow_layout.h"
#include "ui/theme.h"
#include "ui/widgets/value_cell.h"

namespace vorq {
namespace {

// label is converted from UTF-8 when its cell is built; value formats one field of the
// configuration for display.
struct ConfigurationValue {
  const char* label;  // UTF-8
  QString (*value)(const FlightConfiguration&);
};

// Appends the unit as given with no space added, so the unit carries its own: 30 with " s" gives
// "30 s", while 4 with "S" gives "4S".
QString withUnit(std::int64_t value, const char* unit) {
  return QString::number(value) + QString::fromUtf8(unit);
}

const ConfigurationValue kValues[] = {
    {"Retardo", [](const FlightConfiguration& c) { return withUnit(c.flightDelayS, " s"); }},
    {"Vuelo", [](const FlightConfiguration& c) { return withUnit(c.flightDurationS, " s"); }},
    {"Objetivo", [](const FlightConfiguration& c) { return withUnit(c.motorTargetRpm, " rpm"); }},
    {"Motor", [](const FlightConfiguration& c) { return withUnit(c.motorKvRpmPerV, " KV"); }},
    {"Polos", [](const FlightConfiguration& c) { return QString::number(c.motorPoles); }},
    {"Batería", [](const FlightConfiguration& c) { return withUnit(c.batteryCells, "S"); }},
    {"Rampa",
     [](const FlightConfiguration& c) {
       const std::string_view text = label(c.rampProfile);
       return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
     }},
};

}  // namespace

FlightConfigurationCard::FlightConfigurationCard(QWidget* parent)
    : Card(parent),
      _waiting(new QLabel(QStringLiteral("Esperando configuración del Timer…"), this)),
      _values(new QWidget(this)) {
  setObjectName(QStringLiteral("flight-configuration-card"));
  auto* title = new QLabel(QStringLiteral("Configuración del vuelo"), this);
  title->setFont(Theme::titleSmall());
  QFont bold = title->font();
  bold.setWeight(QFont::Bold);
  title->setFont(bold);
  _waiting->setObjectName(QStringLiteral("configuration-waiting-text"));
  _waiting->setProperty("vorqText", QStringLiteral("variant"));
  _waiting->setFont(Theme::bodyMedium());
  _values->setObjectName(QStringLiteral("configuration-values"));

  auto* flow = new FlowLayout(_values, 12, 12);
  flow->setContentsMargins(0, 0, 0, 0);
  for (const ConfigurationValue& entry : kValues) {
    auto* cell = new ValueCell(ValueCellKind::configuration, QString::fromUtf8(entry.label), QString(), _values);
    flow->addWidget(cell);
    _cells.append(cell);
  }

  QVBoxLayout* column = setColumnLayout(16, 10);
  column->addWidget(title);
  column->addWidget(_waiting);
  column->addWidget(_values);
  // Starting from nullopt shows the waiting line and hides the cells from the outset.
  render(std::nullopt);
}

void FlightConfigurationCard::render(const std::optional<FlightConfiguration>& configuration) {
  // _rendered forces the first call through; otherwise the constructor's nullopt would equal the
  // initial _shown and both widgets' visibility would never be set.
  if (_rendered && configuration == _shown) return;
  _rendered = true;
  _shown = configuration;
  _waiting->setVisible(!configuration);
  _values->setVisible(configuration.has_value());
  if (!configuration) return;
  for (qsizetype index = 0; index < _cells.size(); ++index) {
    _cells[index]->setValue(kValues[index].value(*configuration));
  }
}

}  // namespace vorq
