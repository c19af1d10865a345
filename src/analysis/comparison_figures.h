#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/compared_session.h"

namespace vorq {

// How a compared figure is written, and how its change against the reference is measured.
enum class FigureUnit {
  // Whole RPM; the change is relative, in percent of the reference.
  rpm,
  // Microseconds written as seconds; the change is relative.
  microseconds,
  // A count; the change is relative.
  count,
  // A fraction 0..1 written as a percentage; the change is the difference in points.
  share,
  // A value already in percent; the change is the difference in points.
  percent,
};

// One headline figure of the flight analysis across the compared sessions.
struct ComparedFigure {
  // The name in the command line's JSON: "rmsErrorRpm".
  std::string key;
  // The viewer's label: "Error RMS".
  std::string label;
  FigureUnit unit = FigureUnit::rpm;
  // One per session, in comparison order; absent where the analysis could not compute it.
  std::vector<std::optional<double>> values;
};

// The headline figures, in the order the viewer's analysis card shows them.
[[nodiscard]] std::vector<ComparedFigure> comparedFigures(std::span<const ComparedSession* const> sessions);

// The change of `value` against `reference`: relative (in percent of the reference) for
// figures with a natural zero, in points for figures that already are percentages. Absent
// when either is absent, or a relative change is asked of a reference of 0.
[[nodiscard]] std::optional<double> figureChange(FigureUnit unit, std::optional<double> reference,
                                                 std::optional<double> value);

// A value with its unit as the analysis writes it ("62 rpm", "97.5 %", "4.00 s"), "—" when absent.
[[nodiscard]] std::string figureValueText(FigureUnit unit, std::optional<double> value);
// A change with its sign: "−23 %" (relative, whole percent) or "+1.5 puntos"; "—" when absent.
[[nodiscard]] std::string figureChangeText(FigureUnit unit, std::optional<double> change);

}  // namespace vorq
