#pragma once

#include <QString>
#include <vector>

#include "analysis/flight_analysis.h"
#include "dashboard/dashboard_choices.h"

// The figures of a flight analysis as the viewer's card lists them, kept apart from the
// widgets so the texts and the audience rule can be checked without a window.

namespace vorq {

struct AnalysisFigure {
  // A fixed identifier, for the cell's object name.
  QString key;
  QString label;
  // The figure with its unit, or "—" when it could not be computed.
  QString value;
  // One line on what the figure means, shown on hover.
  QString explanation;
  // Headline figures are for every audience; the rest from the advanced level up.
  bool headline = false;

  friend bool operator==(const AnalysisFigure&, const AnalysisFigure&) = default;
};

// Headline figures first, in the order the card shows them.
[[nodiscard]] std::vector<AnalysisFigure> flightAnalysisFigures(const FlightAnalysis& analysis);

[[nodiscard]] bool figureVisibleForAudience(const AnalysisFigure& figure, AudienceMode audience);

// The phases one after the other with their times, for the advanced card; empty without phases.
[[nodiscard]] QString phaseSummary(const FlightAnalysis& analysis);

// The warning the card shows when the optical sensor disagrees with the ESC; empty otherwise.
[[nodiscard]] QString opticalWarning(const FlightAnalysis& analysis);

}  // namespace vorq
