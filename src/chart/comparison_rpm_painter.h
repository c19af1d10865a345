#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include <QColor>
#include <QPainter>
#include <QRectF>

#include "analysis/session_column_store.h"

namespace vorq {

// One compared session on the comparison chart: its RPM columns and how far it is shifted.
struct ComparisonCurve {
  std::shared_ptr<const analysis::SessionColumnStore> columns;
  // Added to every time of the session.
  std::int64_t shiftUs = 0;
  QColor color;
};

// The colour of the compared session at `index` (0 for the reference); six apart.
QColor comparisonColor(std::size_t index);

struct ComparisonChartLook {
  QColor text;
  QColor grid;
  QFont font;
};

// The time span every shifted session covers, in microseconds; {0, 0} without data.
struct ComparisonTimeSpan {
  std::int64_t fromUs = 0;
  std::int64_t toUs = 0;
};
ComparisonTimeSpan comparisonTimeSpan(std::span<const ComparisonCurve> curves);

// Where the chart draws its plot inside `area` and how the aligned time runs across it; the
// cursors and a pointer are placed with the same mapping the curves are drawn with.
struct ComparisonChartFrame {
  QRectF plot;
  ComparisonTimeSpan span;

  [[nodiscard]] double xForTime(std::int64_t timeMs) const;
  // The aligned time under `x`, in whole milliseconds, kept within the span.
  [[nodiscard]] std::int64_t timeAt(double x) const;
};
ComparisonChartFrame comparisonChartFrame(const QRectF& area, std::span<const ComparisonCurve> curves);

// Paints the comparison chart into `area`: axes and grid, the measured RPM of every session
// in its colour and, dashed, the target of the first. Each curve is reduced to its lowest and
// highest value per pixel column, so six long flights cost a few thousand segments.
void paintComparisonChart(QPainter& painter, const QRectF& area, std::span<const ComparisonCurve> curves,
                          const ComparisonChartLook& look);

}  // namespace vorq
