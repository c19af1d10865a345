/*
 * Splits the cards into rows of as many as fit the width. Every card in a row gets the smallest
 * fitted size among that row's numeric cards; text cards do not lower the size but are still given
 * it.
 */
#include "ui/widgets/metric_card_rows.h"

#include <algorithm>

#include "ui/widgets/metric_card.h"

namespace vorq {

void shareValueSizesByRow(const QList<MetricCard*>& cards, int width, int spacing) {
  const int cardWidth = MetricCard::kSize.width();
  // For example, width 660 with spacing 12 gives 672 / 222 = 3 cards per row; there is never fewer
  // than one.
  const qsizetype perRow = std::max(1, (width + spacing) / (cardWidth + spacing));
  for (qsizetype first = 0; first < cards.size(); first += perRow) {
    const QList<MetricCard*> row = cards.mid(first, perRow);
    int shared = MetricCard::kValuePixelSize;
    for (const MetricCard* card : row) {
      if (card->valueIsNumber()) shared = std::min(shared, card->fittingValuePixelSize());
    }
    for (MetricCard* card : row) card->setSharedValuePixelSize(shared);
  }
}

}  // namespace vorq
