/*
 * Checks the axis-label text for time and RPM ticks against fixed tables, and each failure prints
 * the input value. Times are in milliseconds. Below a minute they read as seconds with one
 * decimal, and from a minute on they read as minutes and seconds. RPM values are whole numbers
 * with their digits grouped in threes.
 */
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "chart/chart_tick_format.h"

namespace vorq {
namespace {

struct TickCase {
  std::int64_t value;
  const char* text;
};

TEST(ChartTickFormatTest, TimeTicksUseSecondsBelowAMinuteAndMinutesFromThere) {
  // 59 999 ms is still below a minute, so it keeps the seconds form even though it rounds to 60.0
  // s. Negative times keep the seconds form at any size, as -120 000 ms shows.
  const TickCase cases[] = {
      {0, "0.0 s"},
      {2'500, "2.5 s"},
      {15'000, "15.0 s"},
      {7'549, "7.5 s"},
      {59'999, "60.0 s"},
      {60'000, "1:00"},
      {61'500, "1:01"},
      {105'000, "1:45"},
      {754'000, "12:34"},
      {3'600'000, "60:00"},
      {-1'500, "-1.5 s"},
      {-120'000, "-120.0 s"},
      {1, "0.0 s"},
      {59'949, "59.9 s"},
      // Halves round away from zero, whatever their binary value.
      {3'750, "3.8 s"},
      {11'250, "11.3 s"},
      {2'550, "2.6 s"},
      {-3'750, "-3.8 s"},
      {-11'250, "-11.3 s"},
      {-49, "0.0 s"},
      {-50, "-0.1 s"},
  };
  for (const TickCase& c : cases) {
    EXPECT_EQ(formatTimeTick(c.value).toStdString(), c.text) << c.value;
  }
}

TEST(ChartTickFormatTest, RpmTicksGroupDigitsInThreesWithSpaces) {
  const TickCase cases[] = {
      {0, "0"},
      {999, "999"},
      {3'000, "3 000"},
      {12'000, "12 000"},
      {120'000, "120 000"},
      {1'234'567, "1 234 567"},
      {-16'000, "-16 000"},
      {std::numeric_limits<std::int64_t>::min(), "-9 223 372 036 854 775 808"},
  };
  for (const TickCase& c : cases) {
    EXPECT_EQ(formatRpmTick(c.value).toStdString(), c.text) << c.value;
  }
}

}  // namespace
}  // namespace vorq
