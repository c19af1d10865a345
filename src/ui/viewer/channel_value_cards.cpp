/*
 * Shows one MetricCard per channel the audience may see, each holding that channel's value from
 * the session's last sample, in a flow layout. showSession() discards every card and builds the
 * set again. After each rebuild, and after each resize, the cards that end up on one flowed row
 * are given a shared value size.
 */
#include "ui/viewer/channel_value_cards.h"

#include "look/widgets/flow_layout.h"
#include "ui/viewer/flight_viewer_format.h"
#include "ui/widgets/metric_card.h"
#include "ui/widgets/metric_card_rows.h"

namespace vorq {

ChannelValueCards::ChannelValueCards(QWidget* parent) : QWidget(parent), _cards(new FlowLayout(this, 12, 12)) {
  setObjectName(QStringLiteral("viewer-channel-cards"));
  _cards->setContentsMargins(0, 0, 0, 0);
}

void ChannelValueCards::showSession(const VorqTelemetrySession& session, AudienceMode audience) {
  // takeAt(0) is called until it returns null. Deleting each widget removes the previous session's
  // cards before new ones are added.
  while (QLayoutItem* item = _cards->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const VorqTelemetrySample last = session.samples.back();
  for (std::size_t i = 0; i < session.channels.size(); ++i) {
    const VorqTelemetryChannel& channel = session.channels[i];
    // The same index i reads both the channel and last.values, so skipping a hidden channel keeps
    // every other value paired with its own channel.
    if (!channelVisibleForAudience(channel, audience)) continue;
    auto* card = new MetricCard(QString::fromStdString(channel.label), formatChannelValue(last.values[i], channel),
                                channelUnitText(channel), this);
    card->setObjectName(QStringLiteral("viewer-channel-%1").arg(QString::fromStdString(channel.id)));
    _cards->addWidget(card);
    card->show();  // now, not on the layout's next pass
  }
  _shareValueSizes();
}

void ChannelValueCards::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  _shareValueSizes();  // another width can put other cards side by side
}

// Only MetricCard widgets are collected. The width and the layout's horizontal spacing are passed
// on so that the row grouping matches how the flow layout places the cards.
void ChannelValueCards::_shareValueSizes() {
  QList<MetricCard*> cards;
  for (int index = 0; index < _cards->count(); ++index) {
    if (auto* card = qobject_cast<MetricCard*>(_cards->itemAt(index)->widget())) cards.append(card);
  }
  shareValueSizesByRow(cards, width(), _cards->horizontalSpacing());
}

}  // namespace vorq
