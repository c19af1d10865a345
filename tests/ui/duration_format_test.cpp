#include "ui/widgets/duration_format.h"

#include <gtest/gtest.h>

namespace vorq {
namespace {

using std::chrono::microseconds;

struct DurationCase {
  std::optional<microseconds> duration;
  const char* expected;
};

TEST(FormatDurationTest, MinutesSecondsAndTruncatedTenths) {
  const DurationCase cases[] = {
      {std::nullopt, "00:00.0"},
      {microseconds(0), "00:00.0"},
      {microseconds(99'999), "00:00.0"},      // a tenth only once it has passed
      {microseconds(59'990'000), "00:59.9"},  // truncated, not rounded up to a minute
      {microseconds(60'000'000), "01:00.0"},
      {microseconds(83'460'000), "01:23.4"},
      {microseconds(6'000'000'000), "100:00.0"},  // minutes are never cut to two digits
      {microseconds(7'500'000'000), "125:00.0"},
  };
  for (const DurationCase& row : cases) {
    EXPECT_EQ(formatDuration(row.duration), QString::fromLatin1(row.expected))
        << (row.duration ? row.duration->count() : -1) << " µs";
  }
}

}  // namespace
}  // namespace vorq
