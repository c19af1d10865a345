/*
 * Gives the heading, JSON key, value and display text of each range-table figure, plus the unit
 * shown beside the figures. The switches follow the order of the enum.
 */
#include "analysis/range_statistics_text.h"

#include "analysis/analysis_text.h"

namespace vorq::analysis {

std::string_view rangeFigureLabel(RangeFigure figure) {
  switch (figure) {
    case RangeFigure::min: return "Mín.";
    case RangeFigure::max: return "Máx.";
    case RangeFigure::mean: return "Media";
    case RangeFigure::standardDeviation: return "Desv. típica";
    case RangeFigure::rms: return "RMS";
    case RangeFigure::peakToPeak: return "Pico a pico";
  }
  // A value outside the enumerators gets an empty label, an empty key (below) or a 0.0 figure.
  return {};
}

std::string_view rangeFigureKey(RangeFigure figure) {
  switch (figure) {
    case RangeFigure::min: return "min";
    case RangeFigure::max: return "max";
    case RangeFigure::mean: return "mean";
    case RangeFigure::standardDeviation: return "std";
    case RangeFigure::rms: return "rms";
    case RangeFigure::peakToPeak: return "peakToPeak";
  }
  return {};
}

double rangeFigureValue(const RangeStatistics& statistics, RangeFigure figure) {
  switch (figure) {
    case RangeFigure::min: return statistics.min;
    case RangeFigure::max: return statistics.max;
    case RangeFigure::mean: return statistics.mean;
    case RangeFigure::standardDeviation: return statistics.standardDeviation;
    case RangeFigure::rms: return statistics.rms;
    case RangeFigure::peakToPeak: return statistics.peakToPeak;
  }
  return 0.0;
}

std::string rangeFigureText(const RangeStatistics& statistics, RangeFigure figure, const StoredColumn& column) {
  // Integer, boolean and enumeration columns all count as whole; only real columns get three
  // decimals. So an int64 channel's mean is written with 2 decimals and its peak-to-peak with 0.
  const bool whole = column.kind() != StoredColumn::Kind::real;
  const bool extreme = figure == RangeFigure::min || figure == RangeFigure::max || figure == RangeFigure::peakToPeak;
  const int decimals = whole ? (extreme ? 0 : 2) : 3;
  return decimalText(rangeFigureValue(statistics, figure), decimals);
}

std::string_view rangeUnitText(const VorqTelemetryChannel& channel) {
  // The returned view points into the channel's unit string. It is valid only while that channel
  // lives and its unit is unchanged.
  return channel.unit == "1" ? std::string_view() : std::string_view(channel.unit);
}

}  // namespace vorq::analysis
