#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>

#include "analysis/flight_analysis.h"
#include "chart/rpm_chart_geometry.h"

namespace vorq {

// What the chart shows of a recorded flight behind and over its curves: the timer's phases as
// tinted bands, and a marked vertical line wherever the timer reported a fault.

struct ChartPhaseBand {
  std::int64_t startMs = 0;
  std::int64_t endMs = 0;
  QColor color;
  QString label;

  friend bool operator==(const ChartPhaseBand&, const ChartPhaseBand&) = default;
};

struct ChartFaultMark {
  std::int64_t atMs = 0;
  QString label;

  friend bool operator==(const ChartFaultMark&, const ChartFaultMark&) = default;
};

struct ChartPhaseOverlay {
  std::vector<ChartPhaseBand> bands;
  std::vector<ChartFaultMark> faults;

  [[nodiscard]] bool empty() const { return bands.empty() && faults.empty(); }
  friend bool operator==(const ChartPhaseOverlay&, const ChartPhaseOverlay&) = default;
};

// The phases and faults of an analysed session, on the chart's millisecond clock.
ChartPhaseOverlay chartPhaseOverlay(const FlightAnalysis& analysis);

// One muted colour per timer state (by its stored name), translucent so the grid and curves
// read through it; a state the station does not know is grey.
QColor phaseBandColor(std::string_view state);
// The legend swatch of the bands.
QColor phaseLegendColor();

// Bands behind everything else of the plot, clipped to it.
void drawPhaseBands(QPainter& painter, const RpmChartGeometry& geometry, const ChartPhaseOverlay& overlay);
// Fault lines over the curves, each labelled at the top of the plot.
void drawFaultMarks(QPainter& painter, const RpmChartGeometry& geometry, const ChartPhaseOverlay& overlay);

}  // namespace vorq
