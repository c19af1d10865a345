/*
 * Reads a fixed set of headline numbers out of each session's flight analysis and formats them,
 * along with their changes against a reference session. A table pairs each figure's key, label and
 * unit with a reader that returns absent where the analysis lacks that part, and comparedFigures
 * applies every reader to every session. figureChange measures a change in points or in percent
 * according to the unit, and the text functions write values and changes in each unit's format.
 */
#include "analysis/comparison_figures.h"

#include <cmath>

#include "analysis/analysis_text.h"

namespace vorq {
namespace {

using Read = std::optional<double> (*)(const FlightAnalysis&);

struct FigureRead {
  const char* key;
  const char* label;
  FigureUnit unit;
  Read read;
};

// Converts an optional whole number to an optional double, keeping absence.
std::optional<double> whole(std::optional<std::int64_t> value) {
  return value ? std::optional<double>(static_cast<double>(*value)) : std::nullopt;
}

// The viewer card's headline figures that are numbers; "Sensor óptico" (agrees or not) is
// compared by the median deviation it is decided on.
const FigureRead kHeadlineFigures[] = {
    {"rmsErrorRpm", "Error RMS", FigureUnit::rpm,
     [](const FlightAnalysis& a) { return a.tracking ? std::optional(a.tracking->rmsErrorRpm) : std::nullopt; }},
    {"within2Percent", "Dentro de ± 2 %", FigureUnit::share,
     [](const FlightAnalysis& a) { return a.tracking ? a.tracking->within2Percent : std::nullopt; }},
    {"maxDroopRpm", "Peor caída", FigureUnit::rpm,
     [](const FlightAnalysis& a) { return a.tracking ? std::optional(a.tracking->maxDroopRpm) : std::nullopt; }},
    {"settlingTimeUs", "Estabilización", FigureUnit::microseconds,
     [](const FlightAnalysis& a) { return a.spoolUp ? whole(a.spoolUp->settlingTimeUs) : std::nullopt; }},
    {"saturatedFraction", "Saturación", FigureUnit::share,
     [](const FlightAnalysis& a) { return a.throttle.saturatedFraction; }},
    {"linkErrorRate", "Errores de enlace", FigureUnit::share, [](const FlightAnalysis& a) { return a.link.errorRate; }},
    {"opticalMedianDeviationPercent", "Desviación óptica", FigureUnit::percent,
     [](const FlightAnalysis& a) {
       return a.optical ? std::optional(a.optical->medianDeviationPercent) : std::nullopt;
     }},
    {"faults", "Fallos", FigureUnit::count,
     [](const FlightAnalysis& a) { return std::optional(static_cast<double>(a.faults.size())); }},
};

bool changesInPoints(FigureUnit unit) {
  return unit == FigureUnit::share || unit == FigureUnit::percent;
}

// A signed number with a true minus sign, and a plus for a rise; a change that rounds to
// nothing has no sign.
std::string signedText(double value, int decimals) {
  const std::string digits = analysis::decimalText(std::abs(value), decimals);
  // Text made only of zeros and points, such as "0.0", is a change that rounds to nothing and is
  // returned without a sign.
  if (digits.find_first_not_of("0.") == std::string::npos) {
    return digits;
  }
  // The digits come from the absolute value, so the sign put in front is the only one, and a fall
  // gets the true minus sign "−" rather than a hyphen.
  return (value < 0.0 ? "−" : "+") + digits;
}

}  // namespace

std::vector<ComparedFigure> comparedFigures(std::span<const ComparedSession* const> sessions) {
  std::vector<ComparedFigure> figures;
  for (const FigureRead& figure : kHeadlineFigures) {
    ComparedFigure compared{.key = figure.key, .label = figure.label, .unit = figure.unit, .values = {}};
    for (const ComparedSession* session : sessions) {
      // Each session pointer is dereferenced, so none may be null.
      compared.values.push_back(figure.read(session->analysis));
    }
    figures.push_back(std::move(compared));
  }
  return figures;
}

std::optional<double> figureChange(FigureUnit unit, std::optional<double> reference, std::optional<double> value) {
  if (!reference || !value) {
    return std::nullopt;
  }
  if (changesInPoints(unit)) {
    // A share is a fraction; its points are percentage points.
    return (*value - *reference) * (unit == FigureUnit::share ? 100.0 : 1.0);
  }
  // A relative change divides by the reference, so a reference of 0 has no relative change.
  if (*reference == 0.0) {
    return std::nullopt;
  }
  // Dividing by the reference's magnitude keeps the sign on the direction of the change: 80
  // against 100 gives (80 − 100) / 100 × 100 = −20 %.
  return (*value - *reference) / std::abs(*reference) * 100.0;
}

std::string figureValueText(FigureUnit unit, std::optional<double> value) {
  switch (unit) {
    case FigureUnit::rpm: return analysis::rpmText(value);
    case FigureUnit::microseconds:
      // Microseconds are rounded to a whole number before they are written as seconds.
      return analysis::secondsText(value ? std::optional<std::int64_t>(std::llround(*value)) : std::nullopt);
    case FigureUnit::count: return analysis::decimalText(value, 0);
    case FigureUnit::share: return analysis::shareText(value);
    case FigureUnit::percent: return analysis::percentText(value);
  }
  // Reached only by a unit outside the enum's cases.
  return analysis::kNoFigure;
}

std::string figureChangeText(FigureUnit unit, std::optional<double> change) {
  if (!change) {
    return analysis::kNoFigure;
  }
  // Changes in points keep one decimal, and relative changes are whole percent.
  return changesInPoints(unit) ? signedText(*change, 1) + " puntos" : signedText(*change, 0) + " %";
}

}  // namespace vorq
