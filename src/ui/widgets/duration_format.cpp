/*
 * Formats an optional microsecond count as minutes:seconds.tenths, using truncating division for
 * each field and a positive remainder to keep seconds and tenths in range.
 */
#include "ui/widgets/duration_format.h"

namespace vorq {
namespace {

// The remainder of a truncating division, moved into 0..divisor-1.
std::int64_t positiveRemainder(std::int64_t value, std::int64_t divisor) {
  const std::int64_t remainder = value % divisor;
  return remainder < 0 ? remainder + divisor : remainder;
}

}  // namespace

QString formatDuration(std::optional<std::chrono::microseconds> duration) {
  if (!duration) return QStringLiteral("00:00.0");
  const std::int64_t micros = duration->count();
  const std::int64_t minutes = micros / 60'000'000;
  // For example, 83,456,789 µs gives minutes 1, seconds 83 % 60 = 23 and tenths (83456 % 1000) /
  // 100 = 4, which is "01:23.4".
  const std::int64_t seconds = positiveRemainder(micros / 1'000'000, 60);
  const std::int64_t tenths = positiveRemainder(micros / 1'000, 1000) / 100;
  return QStringLiteral("%1:%2.%3")
      .arg(minutes, 2, 10, QLatin1Char('0'))
      .arg(seconds, 2, 10, QLatin1Char('0'))
      .arg(tenths);
}

}  // namespace vorq
