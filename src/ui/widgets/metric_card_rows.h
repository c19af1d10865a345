#pragma once

#include <QList>

// Cards side by side read as one line of figures: within a row every number is set at the same
// size, the smallest any of them fits at, so "640.0" is never shrunk next to a full-size "650".

namespace vorq {

class MetricCard;

// `cards` are the shown cards in layout order, laid out `width` wide with `spacing` between
// them, as a flow layout wraps them.
void shareValueSizesByRow(const QList<MetricCard*>& cards, int width, int spacing);

}  // namespace vorq
