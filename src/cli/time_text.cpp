/*
 * Formats times for the command line with snprintf into a fixed buffer: local dates with fields in
 * a fixed order, and durations as minutes, seconds and tenths.
 */
#include "cli/time_text.h"

#include <array>
#include <cstdio>
#include <ctime>

namespace vorq::cli {

std::string localDateTimeText(const std::optional<UtcTime>& time) {
  if (!time) {
    return "Fecha no disponible";
  }
  // floor rounds toward earlier seconds, which matters for times before the epoch where plain
  // truncation would go forward.
  const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(*time));
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  // The year with at least four digits, year 0 included (strftime would print "0").
  std::array<char, 64> text{};
  const int length = std::snprintf(text.data(), text.size(), "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mday,
                                   local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
  return {text.data(), static_cast<std::size_t>(length)};
}

std::string durationText(std::chrono::microseconds duration) {
  // Integer division drops anything shorter than a tenth. For example, 1,805,300,000 µs gives
  // 18053 tenths, which prints as 30:05.3. Minutes are not capped at 59.
  const long long tenths = duration.count() / 100'000;
  std::array<char, 40> text{};
  const int length =
      std::snprintf(text.data(), text.size(), "%02lld:%02lld.%lld", tenths / 600, tenths / 10 % 60, tenths % 10);
  return {text.data(), static_cast<std::size_t>(length)};
}

}  // namespace vorq::cli
