#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "telemetry/utc_time.h"

namespace vorq {

// "2025-03-01T09:05:07.120Z", or with six fraction digits when the microseconds are not zero
// ("2025-03-01T09:05:07.120005Z").
std::string formatIso8601Utc(UtcTime time);

// Reads an ISO 8601 calendar date, alone or followed by T or a space and a time of day to the
// hour, minute, second or a fraction of a second, then optionally Z or a numeric offset (+hh,
// +hh:mm, +hhmm). Extended (2025-03-01, 09:05) and basic (20250301, 0905) forms are both
// read. Without Z or an offset the time is local time. Fractions beyond the microsecond are
// dropped. Absent when the text is not such a date.
std::optional<UtcTime> parseIso8601(std::string_view text);

}  // namespace vorq
