/*
 * Rebuilds a flow of configuration cells from the known entries of a saved configuration on each
 * showConfiguration call. The cells sit inside their own widget so that this widget and the
 * fallback line can be swapped, and exactly one of the two is visible after each call. Nothing of
 * the previous configuration is kept.
 */
#include "ui/viewer/vorq_configuration_card.h"

#include <QLabel>
#include <QVBoxLayout>

#include "look/widgets/flow_layout.h"
#include "ui/theme.h"
#include "ui/viewer/saved_configuration_entries.h"
#include "ui/widgets/value_cell.h"

namespace vorq {

VorqConfigurationCard::VorqConfigurationCard(QWidget* parent)
    : Card(parent),
      _cells(new QWidget(this)),
      _cellLayout(new FlowLayout(_cells, 24, 12)),
      _noKnownConfiguration(new QLabel(QStringLiteral("El archivo no contiene configuración conocida."), this)) {
  setObjectName(QStringLiteral("viewer-configuration-card"));
  auto* title = new QLabel(QStringLiteral("Configuración guardada"), this);
  title->setFont(Theme::font(Theme::titleMedium().pixelSize(), QFont::Bold));
  _cellLayout->setContentsMargins(0, 0, 0, 0);
  _noKnownConfiguration->setObjectName(QStringLiteral("viewer-no-configuration"));
  _noKnownConfiguration->setWordWrap(true);

  QVBoxLayout* column = setColumnLayout(16, 12);
  column->addWidget(title);
  column->addWidget(_cells);
  column->addWidget(_noKnownConfiguration);
}

void VorqConfigurationCard::showConfiguration(const JsonObject& configuration) {
  // Takes every old cell out of the flow, deleting both the widget and its layout item, so
  // repeated calls never pile up cells.
  while (QLayoutItem* item = _cellLayout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const std::vector<SavedConfigurationEntry> entries = savedConfigurationEntries(configuration);
  for (const SavedConfigurationEntry& entry : entries) {
    auto* cell = new ValueCell(ValueCellKind::configuration, entry.label, entry.value, _cells);
    _cellLayout->addWidget(cell);
    // Shown now rather than on the layout's next pass, so the card is whole as soon as it
    // is rebuilt.
    cell->show();
  }
  // An empty configuration, or one whose keys are all unknown, shows the fallback line instead.
  _cells->setVisible(!entries.empty());
  _noKnownConfiguration->setVisible(entries.empty());
}

}  // namespace vorq
