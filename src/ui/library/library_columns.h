#pragma once

#include <QString>
#include <array>
#include <optional>

#include "library/flight_library.h"

// What the flight library's table and trend chart show of a listed session, kept apart from
// the widgets so the texts and the order can be checked without a window.

namespace vorq {

enum class LibraryColumn {
  startedAt,
  fileName,
  device,
  duration,
  targetRpm,
  rmsError,
  within2Percent,
  worstDroop,
  settling,
  saturation,
  linkErrors,
  faults,
  note,
};

inline constexpr int kLibraryColumnCount = static_cast<int>(LibraryColumn::note) + 1;

[[nodiscard]] QString libraryColumnTitle(LibraryColumn column);

// The cell as the table shows it: dates in local time, figures with their units, "—" for what
// the session does not have.
[[nodiscard]] QString libraryCellText(const LibraryEntry& entry, LibraryColumn column);

// What a column sorts by: a number, a text, or nothing when the session lacks the value.
struct LibrarySortValue {
  std::optional<double> number{};
  std::optional<QString> words{};
};

[[nodiscard]] LibrarySortValue librarySortValue(const LibraryEntry& entry, LibraryColumn column);

// Whether `a` goes strictly before `b`. Sessions without the value come after all those with
// it in either direction, so the figures a user sorts by are always at the top.
[[nodiscard]] bool librarySortsBefore(const LibrarySortValue& a, const LibrarySortValue& b, bool descending);

// The figures the trend chart can follow from flight to flight.
enum class TrendFigure {
  rmsError,
  within2Percent,
  worstDroop,
  settling,
  saturation,
  linkErrors,
};

inline constexpr std::array<TrendFigure, 6> kTrendFigures = {
    TrendFigure::rmsError, TrendFigure::within2Percent, TrendFigure::worstDroop,
    TrendFigure::settling, TrendFigure::saturation,     TrendFigure::linkErrors,
};

// "Error RMS (rpm)": the figure's name with the unit its values are in.
[[nodiscard]] QString trendFigureTitle(TrendFigure figure);
// The figure of one session in that unit (percentages as 0..100, times in seconds).
[[nodiscard]] std::optional<double> trendFigureValue(const LibraryEntry& entry, TrendFigure figure);

}  // namespace vorq
