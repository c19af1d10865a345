/*
 * Each function prints an empty optional as kNoFigure and otherwise rounds through fixed, which
 * formats with snprintf and then rewrites a leading sign. clockText alone takes a plain count,
 * truncated to tenths.
 */
#include "analysis/analysis_text.h"

#include <cmath>
#include <cstdio>

namespace vorq::analysis {
namespace {

std::string fixed(double value, int decimals) {
  char text[64];
  const int length = std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string result(text, static_cast<std::size_t>(length));
  // "-0.0" says nothing a reader can use; a real negative gets the typographic minus.
  if (result.starts_with('-')) {
    // A value that rounds to zero, such as -0.4 with 0 decimals, prints as "-0"; every character
    // is '-', '0' or '.', so the sign is dropped. -1.2 prints "-1", which keeps a digit and gets
    // "−" in place of the hyphen.
    const bool zero = result.find_first_not_of("-0.") == std::string::npos;
    result = zero ? result.substr(1) : "−" + result.substr(1);
  }
  return result;
}

}  // namespace

std::string rpmText(std::optional<double> rpm) {
  return rpm ? fixed(*rpm, 0) + " rpm" : kNoFigure;
}

std::string shareText(std::optional<double> fraction) {
  return fraction ? fixed(*fraction * 100.0, 1) + " %" : kNoFigure;
}

std::string percentText(std::optional<double> percent) {
  return percent ? fixed(*percent, 1) + " %" : kNoFigure;
}

std::string secondsText(std::optional<std::int64_t> microseconds) {
  return microseconds ? fixed(static_cast<double>(*microseconds) / 1.0e6, 2) + " s" : kNoFigure;
}

std::string clockText(std::int64_t microseconds) {
  // Integer division truncates, so 65 349 999 µs gives 653 tenths and prints "01:05.3". Minutes
  // are not wrapped at 60.
  const long long tenths = microseconds / 100'000;
  char text[48];
  const int length =
      std::snprintf(text, sizeof text, "%02lld:%02lld.%lld", tenths / 600, tenths / 10 % 60, tenths % 10);
  return {text, static_cast<std::size_t>(length)};
}

std::string dshotText(std::optional<double> dshot) {
  return dshot ? fixed(*dshot, 0) : kNoFigure;
}

std::string decimalText(std::optional<double> value, int decimals) {
  return value ? fixed(*value, decimals) : kNoFigure;
}

}  // namespace vorq::analysis
