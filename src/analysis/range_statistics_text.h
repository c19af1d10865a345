#pragma once

#include <array>
#include <string>
#include <string_view>

#include "analysis/range_statistics.h"
#include "analysis/session_column_store.h"

namespace vorq::analysis {

// The figures of the range table, in the order it shows them. The window's table and
// `vorq stats` name and write them alike.
enum class RangeFigure { min, max, mean, standardDeviation, rms, peakToPeak };

inline constexpr std::array kRangeFigures = {RangeFigure::min,  RangeFigure::max,
                                             RangeFigure::mean, RangeFigure::standardDeviation,
                                             RangeFigure::rms,  RangeFigure::peakToPeak};

// The column heading: "Mín.", "Máx.", "Media", "Desv. típica", "RMS", "Pico a pico".
std::string_view rangeFigureLabel(RangeFigure figure);
// The member name in JSON: "min", "max", "mean", "std", "rms", "peakToPeak".
std::string_view rangeFigureKey(RangeFigure figure);
double rangeFigureValue(const RangeStatistics& statistics, RangeFigure figure);

// A figure as people read it, without its unit: a channel of whole numbers keeps its extremes
// whole and gives its averages two decimals; a channel of reals gets three decimals throughout.
std::string rangeFigureText(const RangeStatistics& statistics, RangeFigure figure, const StoredColumn& column);

// The channel's unit as shown beside its figures: none for a plain number (unit "1").
std::string_view rangeUnitText(const VorqTelemetryChannel& channel);

}  // namespace vorq::analysis
