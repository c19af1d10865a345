/*
 * Checks the low-level JSON text helpers. realText writes a double as the shortest text that reads
 * back to the same value, always with a fraction or exponent so that it reads as a real, and
 * writes NaN as null. appendString adds quotes and escapes only the quote, the backslash and
 * control characters, leaving UTF-8 bytes as they are. appendInteger covers the whole int64 range.
 */
#include "container/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorq::json {
namespace {

TEST(JsonTextTest, RealsAreShortestRoundTripWithAFraction) {
  struct Case {
    double value;
    const char* text;
  };
  // Plain digits with ".0" hold up to 1e20; from 1e21 the exponent form is used, with a signed
  // exponent and no ".0". Small values stay plain down to 0.000001, and 1e-7 already switches. 1/3
  // needs 16 digits to read back.
  const Case cases[] = {
      {0.0, "0.0"},
      {10.0, "10.0"},
      {100.0, "100.0"},
      {75.0, "75.0"},
      {-650.0, "-650.0"},
      {0.1, "0.1"},
      {-1.0, "-1.0"},
      {12.345, "12.345"},
      {1.0 / 3.0, "0.3333333333333333"},
      {123456789.125, "123456789.125"},
      {1e20, "100000000000000000000.0"},
      {1e21, "1e+21"},
      {1.5e300, "1.5e+300"},
      {0.000001, "0.000001"},
      {0.0000015, "0.0000015"},
      {1e-7, "1e-7"},
      {-2.5e-8, "-2.5e-8"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(realText(c.value), c.text);
  }
}

TEST(JsonTextTest, EveryWrittenRealReadsBackExactly) {
  // Includes the smallest subnormal and the largest finite double, the extremes of shortest
  // round-trip printing.
  for (const double value : {0.1, 2.0 / 3.0, 9.87654321e-5, 1e21 * 3.3, 5e-324, 1.7976931348623157e308}) {
    EXPECT_EQ(std::strtod(realText(value).c_str(), nullptr), value) << realText(value);
  }
}

TEST(JsonTextTest, StringsKeepUtf8AndEscapeOnlyWhatJsonNeeds) {
  std::string out;
  appendString(out, "RPM ópticas \"x\" \\ \n\x01");
  EXPECT_EQ(out, "\"RPM ópticas \\\"x\\\" \\\\ \\n\\u0001\"");
}

TEST(JsonTextTest, IntegersUseTheFullRange) {
  std::string out;
  // The int64 minimum has no positive counterpart, so it is the case that printing by first
  // negating cannot handle.
  appendInteger(out, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(out, "-9223372036854775808");
}

}  // namespace
}  // namespace vorq::json
