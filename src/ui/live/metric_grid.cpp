/*
 * Creates one card per MetricSpec up front in a flow layout. On each render, it shows only the
 * cards the audience allows and fills in their values. After every render or resize, the value
 * sizes of the shown cards are matched row by row for the current width.
 */
#include "ui/live/metric_grid.h"

#include "look/widgets/flow_layout.h"
#include "ui/widgets/metric_card.h"
#include "ui/widgets/metric_card_rows.h"

namespace vorq {
namespace {

constexpr int kSpacing = 12;

}  // namespace

MetricGrid::MetricGrid(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("metric-grid"));
  auto* flow = new FlowLayout(this, kSpacing, kSpacing);
  flow->setContentsMargins(0, 0, 0, 0);
  for (const MetricSpec& definition : kMetricSpecs) {
    auto* card =
        new MetricCard(QString::fromUtf8(definition.label), QString(), QString::fromUtf8(definition.unit), this);
    card->setObjectName(QString::fromLatin1(definition.objectName));
    flow->addWidget(card);
    // Cards are stored by their Metric value, not by their position in kMetricSpecs, so
    // card(metric) and render() find the same card.
    _cards[static_cast<std::size_t>(definition.metric)] = card;
  }
}

void MetricGrid::render(AudienceMode audience, const MetricSources& sources) {
  for (const MetricSpec& definition : kMetricSpecs) {
    const auto index = static_cast<std::size_t>(definition.metric);
    MetricCard* metricCard = _cards[index];
    const bool shown = isShownFor(definition, audience);
    // _shown keeps each card's visibility for _shareValueSizes, which runs again on resize without
    // a new render.
    _shown[index] = shown;
    metricCard->setVisible(shown);
    // Hidden cards are brought up to date when they are shown again.
    if (!shown) continue;
    metricCard->setValue(metricValue(definition.metric, sources));
    if (definition.metric == Metric::targetRpm) metricCard->setDescription(targetRpmOrigins(sources));
  }
  _shareValueSizes();
}

void MetricGrid::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  _shareValueSizes();  // another width can put other cards side by side
}

void MetricGrid::_shareValueSizes() {
  QList<MetricCard*> shown;
  for (const MetricSpec& definition : kMetricSpecs) {
    const auto index = static_cast<std::size_t>(definition.metric);
    if (_shown[index]) shown.append(_cards[index]);
  }
  // Only shown cards are passed, so a hidden card takes no place in any row.
  shareValueSizesByRow(shown, width(), kSpacing);
}

}  // namespace vorq
