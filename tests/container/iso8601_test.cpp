/*
 * Checks formatIso8601Utc and parseIso8601 in both directions. Formatting always writes
 * milliseconds and adds microsecond digits only when the instant has them. Parsing accepts
 * extended and basic forms, a space instead of 'T', optional minutes and seconds, offsets with or
 * without a colon, and a comma as the decimal mark. It refuses anything outside that grammar by
 * returning an empty result. Text without a zone is read in local time, which the last case sets
 * through a scoped TZ value.
 */
#include "container/iso8601.h"

#include <gtest/gtest.h>

#include "support/local_time_zone.h"

namespace vorq {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

const UtcTime kNoon = sys_days(year(2025) / 3 / 1) + 12h;

// 120ms is written as ".120". An instant with 120005us needs six digits, and a single microsecond
// shows as ".000001".
TEST(Iso8601Test, UtcTextHasMillisecondsAndMicrosecondsOnlyWhenPresent) {
  EXPECT_EQ(formatIso8601Utc(kNoon), "2025-03-01T12:00:00.000Z");
  EXPECT_EQ(formatIso8601Utc(kNoon + 9min + 5s + 120ms), "2025-03-01T12:09:05.120Z");
  EXPECT_EQ(formatIso8601Utc(kNoon + 120005us), "2025-03-01T12:00:00.120005Z");
  EXPECT_EQ(formatIso8601Utc(kNoon + 1us), "2025-03-01T12:00:00.000001Z");
  // This instant is before the epoch. The expected text shows that its fraction is written as
  // 999999 microseconds into the last second of 1969, not counted backwards.
  EXPECT_EQ(formatIso8601Utc(sys_days(year(1969) / 12 / 31) + 23h + 59min + 59s + 999999us),
            "1969-12-31T23:59:59.999999Z");
}

TEST(Iso8601Test, ExplicitZonesReadToTheSameInstant) {
  struct Case {
    const char* text;
    UtcTime expected;
  };
  // Offsets are subtracted from the local reading: 13:30+01:30 and 10:00-0200 both give 12:00 UTC.
  // Fraction digits past the sixth are dropped, not rounded: .1234567891 becomes 123456us.
  const Case cases[] = {
      {"2025-03-01T12:00:00Z", kNoon},
      {"2025-03-01T12:00:00.000Z", kNoon},
      {"2025-03-01 12:00Z", kNoon},
      {"2025-03-01T12Z", kNoon},
      {"2025-03-01T13:30:00+01:30", kNoon},
      {"2025-03-01T10:00:00-0200", kNoon},
      {"2025-03-01T14+02", kNoon},
      {"20250301T120000Z", kNoon},
      {"2025-03-01T12:00:00.120005Z", kNoon + 120005us},
      {"2025-03-01T12:00:00,5Z", kNoon + 500ms},
      {"2025-03-01T12:00:00.1234567891Z", kNoon + 123456us},
      {"2024-02-29T00:00:00Z", sys_days(year(2024) / 2 / 29)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseIso8601(c.text), c.expected) << c.text;
  }
}

TEST(Iso8601Test, TextsOutsideTheGrammarAreRefused) {
  // Among the refusals are single-digit fields, a lone trailing 'T' or '.', leading and trailing
  // spaces, 24:00, second 60, Feb 30, an offset of +24 or with 60 minutes, and a one-digit offset
  // hour.
  for (const char* text : {"",
                           "2025",
                           "2025-03",
                           "2025-3-1",
                           "2025-03-01T",
                           "2025-03-01T1",
                           "2025-03-01T12:0",
                           "2025-03-01T12:00:00.",
                           "2025-03-01T12:00:00Zx",
                           "2025-03-01X12:00",
                           "2025-02-30",
                           "2025-13-01",
                           "2025-03-01T24:00",
                           "2025-03-01T12:60",
                           "2025-03-01T12:00:60",
                           "2025-03-01T12:00+24",
                           "2025-03-01T12:00+01:60",
                           " 2025-03-01",
                           "2025-03-01 ",
                           "ayer",
                           "2025-03-01T12:00:00+1"}) {
    EXPECT_FALSE(parseIso8601(text)) << text;
  }
}

TEST(Iso8601Test, TimesWithoutZoneAreLocalTime) {
  // The POSIX TZ text sets UTC+1 in standard time and UTC+2 from the last Sunday of March to the
  // last Sunday of October. On 1 March, 13:00 local is therefore 12:00 UTC.
  const testing::LocalTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(parseIso8601("2025-03-01T13:00:00"), kNoon);
  EXPECT_EQ(parseIso8601("2025-03-01 13:00:00.25"), kNoon + 250ms);
  // A date alone is local midnight, which is 23:00 UTC on the day before, or kNoon - 13h.
  EXPECT_EQ(parseIso8601("2025-03-01"), kNoon - 13h);
#ifndef _WIN32
  // Summer time: two hours ahead of UTC. Windows' C library takes only the zone's names and
  // offset from TZ, not its summer-time rules, so there this zone cannot be set up.
  EXPECT_EQ(parseIso8601("2025-07-01T14:00"), sys_days(year(2025) / 7 / 1) + 12h);
#endif
}

}  // namespace
}  // namespace vorq
