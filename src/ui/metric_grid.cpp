/*
 * Builds one MetricCard per entry of kMetricSpecs inside a wrapping flow layout, then on each
 * render shows only the cards meant for the given audience and fills those with values.
 */
#include "ui/metric_grid.h"

#include "ui/flow_layout.h"
#include "ui/metric_card.h"

namespace vorq {

MetricGrid::MetricGrid(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("metric-grid"));
  auto* flow = new FlowLayout(this, 12, 12);
  flow->setContentsMargins(0, 0, 0, 0);
  for (const MetricSpec& spec : kMetricSpecs) {
    auto* card = new MetricCard(QString::fromUtf8(spec.label), QString(), QString::fromUtf8(spec.unit), this);
    card->setObjectName(QString::fromLatin1(spec.objectName));
    flow->addWidget(card);
    // The metric's numeric value is its slot in _cards, so card(spec.metric) in render finds this
    // same card.
    _cards[static_cast<std::size_t>(spec.metric)] = card;
  }
}

void MetricGrid::render(AudienceMode audience, const MetricSources& sources) {
  for (const MetricSpec& spec : kMetricSpecs) {
    MetricCard* metricCard = card(spec.metric);
    // Visibility is decided per card on every render, so switching audience shows or hides cards
    // without rebuilding the grid.
    const bool shown = isShownFor(spec, audience);
    metricCard->setVisible(shown);
    // Hidden cards are brought up to date when they are shown again.
    if (shown) metricCard->setValue(metricValue(spec.metric, sources));
  }
}

}  // namespace vorq
