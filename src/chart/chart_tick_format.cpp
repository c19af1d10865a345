#include "chart/chart_tick_format.h"

#include <cstdint>

namespace vorq {

namespace {

constexpr std::int64_t kMinuteMs = 60'000;

}  // namespace

QString formatTimeTick(std::int64_t milliseconds) {
  if (milliseconds < kMinuteMs) {
    // Rounded to tenths in whole numbers, halves away from zero, so ticks placed symmetrically
    // read symmetrically (3.75 s and 11.25 s give 3.8 s and 11.3 s). A time that rounds to zero
    // reads 0.0 s, without a sign.
    const bool negative = milliseconds < 0;
    const std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(milliseconds)
                                             : static_cast<std::uint64_t>(milliseconds);
    const std::uint64_t tenths = (magnitude + 50) / 100;
    const QString sign = negative && tenths != 0 ? QStringLiteral("-") : QString();
    return sign + QString::number(tenths / 10) + QLatin1Char('.') + QString::number(tenths % 10) + QStringLiteral(" s");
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
