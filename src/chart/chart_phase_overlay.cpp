/*
 * Turns an analysed flight's phases and faults into chart overlay data on the millisecond clock,
 * and paints that data onto the RPM chart's plot. chartPhaseOverlay builds the overlay once from
 * the analysis. drawPhaseBands and drawFaultMarks each take the chart geometry, clip to its plot,
 * and do nothing when the geometry draws no curves. Band colours come from a table keyed by state
 * name, with a fallback colour for any state the table lacks.
 */
#include "chart/chart_phase_overlay.h"

#include <algorithm>
#include <array>
#include <utility>

#include <QFontMetricsF>

namespace vorq {
namespace {

// Alpha on Qt's 0–255 scale, kept low so the grid and curves read through the bands.
constexpr int kBandAlpha = 38;
constexpr double kFaultLabelPadding = 3.0;
const QColor kFaultColor(0xFF, 0x6E, 0x6E);

struct StateColor {
  std::string_view state;
  QRgb rgb;
};

// Calm for the flight itself, warmer as the timer leaves it, red for a fault.
constexpr std::array<StateColor, 10> kStateColors{{
    {"safe", 0x607D8B},
    {"delay", 0x8D6E63},
    {"acceleration", 0xFFB74D},
    {"open_flight", 0x4DB6AC},
    {"final_warning", 0xFFD54F},
    {"descent", 0x9575CD},
    {"quick_stop", 0xF06292},
    {"governor", 0x4FC3F7},
    {"degraded", 0xFF8A65},
    {"fault", 0xE57373},
}};

}  // namespace

// A linear search of the ten-entry table; the same alpha is set on the fallback colour too, so an
// unknown state is just as faint.
QColor phaseBandColor(std::string_view state) {
  const auto known = std::find_if(kStateColors.begin(), kStateColors.end(),
                                  [state](const StateColor& entry) { return entry.state == state; });
  QColor color(known != kStateColors.end() ? known->rgb : QRgb{0x9E9E9E});
  color.setAlpha(kBandAlpha);
  return color;
}

QColor phaseLegendColor() {
  return QColor(0x90, 0xA4, 0xAE);
}

ChartPhaseOverlay chartPhaseOverlay(const FlightAnalysis& analysis) {
  ChartPhaseOverlay overlay;
  for (const FlightPhase& phase : analysis.phases) {
    // Integer division truncates toward zero, so 1999 µs becomes 1 ms and -1500 µs becomes -1 ms.
    overlay.bands.push_back({.startMs = phase.startUs / 1000,
                             .endMs = phase.endUs / 1000,
                             .color = phaseBandColor(phase.state),
                             .label = QString::fromStdString(phase.label)});
  }
  for (const FaultEvent& fault : analysis.faults) {
    overlay.faults.push_back({.atMs = fault.atUs / 1000, .label = QString::fromStdString(fault.label)});
  }
  return overlay;
}

void drawPhaseBands(QPainter& painter, const RpmChartGeometry& geometry, const ChartPhaseOverlay& overlay) {
  if (!geometry.drawsCurves) {
    return;
  }
  // Save and restore keep the clip and the empty pen from leaking into the caller's later drawing.
  painter.save();
  painter.setClipRect(geometry.plot);
  painter.setPen(Qt::NoPen);
  for (const ChartPhaseBand& band : overlay.bands) {
    // Band edges are clamped to the plot. A band lying wholly outside ends with right <= left and
    // is skipped: with the plot's left edge at 40, a band from x=-50 to x=10 gives left 40 and
    // right 10.
    const double left = std::max(geometry.xForTime(band.startMs), geometry.plot.left());
    const double right = std::min(geometry.xForTime(band.endMs), geometry.plot.right());
    if (right > left) {
      painter.fillRect(QRectF(left, geometry.plot.top(), right - left, geometry.plot.height()), band.color);
    }
  }
  painter.restore();
}

void drawFaultMarks(QPainter& painter, const RpmChartGeometry& geometry, const ChartPhaseOverlay& overlay) {
  if (!geometry.drawsCurves || overlay.faults.empty()) {
    return;
  }
  painter.save();
  painter.setClipRect(geometry.plot);
  QFont font = painter.font();
  font.setPixelSize(11);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  for (const ChartFaultMark& fault : overlay.faults) {
    const double x = geometry.xForTime(fault.atMs);
    // A mark off the plot is skipped rather than clipped, so its label is not drawn either.
    if (x < geometry.plot.left() || x > geometry.plot.right()) {
      continue;
    }
    painter.setPen(QPen(kFaultColor, 1.5, Qt::DashLine));
    painter.drawLine(QPointF(x, geometry.plot.top()), QPointF(x, geometry.plot.bottom()));
    // The label sits right of its line, or left of it when it would leave the plot.
    const double width = metrics.horizontalAdvance(fault.label);
    // For example, with x=500, a label 60 wide and the plot's right edge at 540: 500+3+60=563
    // exceeds 540, so the label starts at 500-3-60=437.
    const bool fitsRight = x + kFaultLabelPadding + width <= geometry.plot.right();
    const double left = fitsRight ? x + kFaultLabelPadding : x - kFaultLabelPadding - width;
    painter.setPen(kFaultColor);
    // The baseline sits padding plus ascent below the plot top, so the top of the text sits one
    // padding below the plot's top edge.
    painter.drawText(QPointF(left, geometry.plot.top() + kFaultLabelPadding + metrics.ascent()), fault.label);
  }
  painter.restore();
}

}  // namespace vorq
