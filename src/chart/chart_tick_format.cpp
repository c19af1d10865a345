#include "chart/chart_tick_format.h"

#include <array>
#include <charconv>

namespace vorq {

namespace {

constexpr std::int64_t kMinuteMs = 60'000;

}  // namespace

QString formatTimeTick(std::int64_t milliseconds) {
  if (milliseconds < kMinuteMs) {
    // to_chars rounds the exact binary value, so 2.55 s (stored just below) shows as 2.5 s.
    std::array<char, 48> digits{};
    const double seconds = static_cast<double>(milliseconds) / 1000.0;
    const auto result =
        std::to_chars(digits.data(), digits.data() + digits.size(), seconds, std::chars_format::fixed, 1);
    return QString::fromLatin1(digits.data(), result.ptr - digits.data()) + QStringLiteral(" s");
  }
  const std::int64_t minutes = milliseconds / kMinuteMs;
  const std::int64_t seconds = (milliseconds / 1000) % 60;
  return QStringLiteral("%1:%2").arg(minutes).arg(seconds, 2, 10, QLatin1Char('0'));
}

QString formatRpmTick(std::int64_t value) {
  const bool negative = value < 0;
  // Work on the magnitude as unsigned so the most negative value has one too.
  const std::uint64_t magnitude =
      negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const QString digits = QString::number(magnitude);
  QString grouped;
  grouped.reserve(digits.size() + digits.size() / 3 + 1);
  if (negative) {
    grouped += QLatin1Char('-');
  }
  for (qsizetype i = 0; i < digits.size(); ++i) {
    const qsizetype remaining = digits.size() - i;
    if (i > 0 && remaining % 3 == 0) {
      grouped += QLatin1Char(' ');
    }
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace vorq
