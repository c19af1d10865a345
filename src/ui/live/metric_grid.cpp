#include "ui/live/metric_grid.h"

#include "look/widgets/flow_layout.h"
#include "ui/widgets/metric_card.h"

namespace vorq {

MetricGrid::MetricGrid(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("metric-grid"));
  auto* flow = new FlowLayout(this, 12, 12);
  flow->setContentsMargins(0, 0, 0, 0);
  for (const MetricSpec& definition : kMetricSpecs) {
    auto* card =
        new MetricCard(QString::fromUtf8(definition.label), QString(), QString::fromUtf8(definition.unit), this);
    card->setObjectName(QString::fromLatin1(definition.objectName));
    flow->addWidget(card);
    _cards[static_cast<std::size_t>(definition.metric)] = card;
  }
}

void MetricGrid::render(AudienceMode audience, const MetricSources& sources) {
  for (const MetricSpec& definition : kMetricSpecs) {
    MetricCard* metricCard = card(definition.metric);
    const bool shown = isShownFor(definition, audience);
    metricCard->setVisible(shown);
    // Hidden cards are brought up to date when they are shown again.
    if (shown) metricCard->setValue(metricValue(definition.metric, sources));
  }
}

}  // namespace vorq
