#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vorq::analysis {

// The figures of a flight analysis as the station writes them for people: fixed decimals with
// a decimal point, the unit after a space, and "—" for a figure that could not be computed.
// The command-line report and the viewer's card share them, so both read alike.

inline constexpr const char* kNoFigure = "—";

// Whole revolutions per minute: "−100 rpm" (a true minus sign for negatives).
std::string rpmText(std::optional<double> rpm);
// A fraction 0..1 as a percentage with one decimal: "97.5 %".
std::string shareText(std::optional<double> fraction);
// A value already in percent, with one decimal: "1.0 %".
std::string percentText(std::optional<double> percent);
// A duration in seconds with two decimals: "4.00 s".
std::string secondsText(std::optional<std::int64_t> microseconds);
// A moment of the session as minutes, seconds and tenths: "01:05.3".
std::string clockText(std::int64_t microseconds);
// DShot units, whole: "1740".
std::string dshotText(std::optional<double> dshot);
// A plain real with `decimals` decimals.
std::string decimalText(std::optional<double> value, int decimals);

}  // namespace vorq::analysis
