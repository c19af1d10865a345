/*
 * Tests SessionColumn, a reader of one channel of a decoded session, on sessions made with
 * SyntheticSession and flightSample. One test puts each kind of value into a single cell and
 * checks the number, whole and flag views. The other drops a channel, checks that it reads absent
 * on every row, and checks that a later channel is still found by its id.
 */
#include "analysis/session_columns.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "synthetic_session.h"

namespace vorq::analysis {
namespace {

using testing::flightSample;
using testing::SyntheticSession;

// The result each view must give for one value, with nullopt where that view gives nothing.
struct CellCase {
  const char* name;
  VorqValue value;
  std::optional<double> number;
  std::optional<std::int64_t> whole;
  std::optional<bool> flag;
};

// Every kind a file may hold, read through each typed view, in the middle row of three so a
// read that lands on the wrong row or channel shows.
TEST(SessionColumnTest, EachKindReadsThroughEachView) {
  // whole() accepts integers up to 9e15 and whole reals, but not 9e15 + 1, INT64_MIN, a fraction
  // or 1e16. number() converts any integer or real. flag() answers only booleans, and a text gives
  // nothing in any view.
  const CellCase cases[] = {
      {"an integer", VorqValue::ofInteger(-42), -42.0, -42, std::nullopt},
      {"the largest whole number read as one", VorqValue::ofInteger(9'000'000'000'000'000), 9.0e15,
       9'000'000'000'000'000, std::nullopt},
      {"an integer past it", VorqValue::ofInteger(9'000'000'000'000'001), 9'000'000'000'000'001.0, std::nullopt,
       std::nullopt},
      {"the smallest integer of all", VorqValue::ofInteger(INT64_MIN), -9.223372036854775808e18, std::nullopt,
       std::nullopt},
      {"a whole real", VorqValue::ofReal(7.0), 7.0, 7, std::nullopt},
      {"a real with a fraction", VorqValue::ofReal(7.5), 7.5, std::nullopt, std::nullopt},
      {"a real past the largest whole number", VorqValue::ofReal(1.0e16), 1.0e16, std::nullopt, std::nullopt},
      {"a boolean", VorqValue::ofBoolean(true), std::nullopt, std::nullopt, true},
      {"a false boolean", VorqValue::ofBoolean(false), std::nullopt, std::nullopt, false},
      {"a text", VorqValue::ofText("3"), std::nullopt, std::nullopt, std::nullopt},
      {"null", VorqValue(), std::nullopt, std::nullopt, std::nullopt},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.name);
    SyntheticSession flight;
    for (std::int64_t row = 0; row < 3; ++row) {
      // Only row 1 is replaced below; rows 0 and 2 keep the sample's own value, which the checks
      // expect to be 0.
      flight.samples.push_back(flightSample(row * 100'000, row, TimerState::governor, 20'000, 20'000));
    }
    flight.overrides[{1, "esc.telemetry_crc_errors"}] = c.value;
    const VorqTelemetrySession session = flight.build();
    const SessionColumn column(session, "esc.telemetry_crc_errors");
    ASSERT_TRUE(column.exists());
    EXPECT_EQ(column.number(1), c.number);
    EXPECT_EQ(column.whole(1), c.whole);
    EXPECT_EQ(column.flag(1), c.flag);
    // The neighbours keep their own values.
    EXPECT_EQ(column.whole(0), 0);
    EXPECT_EQ(column.whole(2), 0);
  }
}

TEST(SessionColumnTest, AMissingChannelReadsAbsentOnEveryRow) {
  SyntheticSession flight;
  for (std::int64_t row = 0; row < 4; ++row) {
    flight.samples.push_back(flightSample(row * 100'000, row, TimerState::governor, 20'000, 20'000));
  }
  // Dropping the channel shifts every later channel one place earlier in the session.
  flight.dropped = {"motor.target_rpm"};
  const VorqTelemetrySession session = flight.build();
  const SessionColumn missing(session, "motor.target_rpm");
  EXPECT_FALSE(missing.exists());
  EXPECT_EQ(missing.channel(), nullptr);
  for (std::size_t row = 0; row < 4; ++row) {
    EXPECT_FALSE(missing.number(row).has_value());
    EXPECT_FALSE(missing.whole(row).has_value());
    EXPECT_FALSE(missing.flag(row).has_value());
  }
  // The channel after the dropped one is found where it now lies.
  const SessionColumn measured(session, "motor.measured_rpm");
  ASSERT_TRUE(measured.exists());
  EXPECT_EQ(measured.channel()->id, "motor.measured_rpm");
  EXPECT_EQ(measured.number(3), 20'000.0);
}

}  // namespace
}  // namespace vorq::analysis
