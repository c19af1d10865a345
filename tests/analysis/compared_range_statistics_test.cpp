/*
 * Checks comparedRangeTable and valueAtAlignedTime on four sessions placed on one aligned time
 * axis, each with its own shift, where a recorded time t reads at aligned time t plus the shift. A
 * range or cursor is looked up in each session through its shift, so the same climb yields
 * different figures in each. A session shows the dash when it has no rows there or lacks the
 * channel.
 */
#include "analysis/compared_range_statistics.h"

#include <gtest/gtest.h>

#include <memory>

#include "analysis/synthetic_session.h"

namespace vorq::analysis {
namespace {

using testing::flightSample;
using testing::SyntheticSession;

// Eleven rows 100 ms apart from 0 to 1 s, the measured RPM climbing 100 a row from 1000.
std::shared_ptr<const SessionColumnStore> climbing(bool withMeasuredRpm = true) {
  SyntheticSession session;
  for (std::int64_t row = 0; row <= 10; ++row) {
    session.samples.push_back(
        flightSample(row * 100'000, row + 1, TimerState::governor, 2000, 1000.0 + 100.0 * static_cast<double>(row)));
  }
  // The dropped channel is left out of the built store entirely, which gives the fourth session
  // nothing to read.
  if (!withMeasuredRpm) session.dropped.insert("motor.measured_rpm");
  return std::make_shared<const SessionColumnStore>(session.build());
}

// Four sessions of the same climb: as recorded, half a second earlier on the aligned axis,
// five seconds later (nowhere near the ranges below), and one without a measured RPM channel.
class ComparedRangeTest : public ::testing::Test {
 protected:
  std::shared_ptr<const SessionColumnStore> flight = climbing();
  std::shared_ptr<const SessionColumnStore> unmeasured = climbing(false);
  // With shift −500,000 the recorded 0.7 s lands at aligned 0.2 s; with 5,000,000 the rows cover
  // aligned 5 to 6 s.
  std::vector<ShiftedColumns> sessions{
      {flight.get(), 0}, {flight.get(), -500'000}, {flight.get(), 5'000'000}, {unmeasured.get(), 0}};
};

TEST_F(ComparedRangeTest, EachSessionIsMeasuredOverItsOwnShiftedRange) {
  const std::vector<std::string> none(6, "—");
  struct Case {
    const char* name;
    std::int64_t fromUs;
    std::int64_t toUs;
    // Per session, the figures min, max, mean, std, RMS and peak-to-peak.
    std::vector<std::vector<std::string>> columns;
  };
  // Both ends of a range are inclusive: 0.2 to 0.4 s takes the rows 1200, 1300 and 1400. Their
  // spread divides by the count, √((100² + 0 + 100²) / 3) = 81.65, and their RMS is √((1200² +
  // 1300² + 1400²) / 3) = 1302.56.
  const Case cases[] = {
      {"0.2–0.4 s: the rows at 0.2–0.4 s of the first, 0.7–0.9 s of the one shifted back",
       200'000,
       400'000,
       {{"1200 rpm", "1400 rpm", "1300.00 rpm", "81.65 rpm", "1302.56 rpm", "200 rpm"},
        {"1700 rpm", "1900 rpm", "1800.00 rpm", "81.65 rpm", "1801.85 rpm", "200 rpm"},
        none,
        none}},
      {"before the first session began: only the one shifted back has rows there",
       -500'000,
       -300'000,
       {none, {"1000 rpm", "1200 rpm", "1100.00 rpm", "81.65 rpm", "1103.03 rpm", "200 rpm"}, none, none}},
      {"a range between two rows holds none of them", 250'000, 290'000, {none, none, none, none}},
  };
  for (const Case& c : cases) {
    const std::vector<ComparedRangeLine> table = comparedRangeTable(sessions, "motor.measured_rpm", c.fromUs, c.toUs);
    // One line per figure, in the fixed order of the figures, each line holding one value per
    // session in the order of the sessions.
    ASSERT_EQ(table.size(), 6u) << c.name;
    const char* figures[] = {"Mín.", "Máx.", "Media", "Desv. típica", "RMS", "Pico a pico"};
    for (std::size_t line = 0; line < table.size(); ++line) {
      EXPECT_EQ(table[line].figure, figures[line]) << c.name;
      ASSERT_EQ(table[line].values.size(), sessions.size()) << c.name;
      for (std::size_t session = 0; session < sessions.size(); ++session) {
        EXPECT_EQ(table[line].values[session], c.columns[session][line])
            << c.name << ", session " << session + 1 << ", " << figures[line];
      }
    }
  }
}

TEST_F(ComparedRangeTest, ACursorReadsTheNearestRowOfEachSessionAndNothingOutsideIt) {
  struct Case {
    const char* name;
    std::size_t session;
    std::int64_t alignedUs;
    std::optional<double> rpm;
  };
  // A tie at 250,000, equally far from 1200 at 0.2 s and 1300 at 0.3 s, goes to the earlier row. A
  // time even 1 µs outside the first and last rows reads nothing.
  const Case cases[] = {
      {"just past a row", 0, 249'000, 1200.0},
      {"halfway between two rows: the earlier", 0, 250'000, 1200.0},
      {"nearer the next row", 0, 251'000, 1300.0},
      {"the first row", 0, 0, 1000.0},
      {"the last row", 0, 1'000'000, 2000.0},
      {"before the recording began", 0, -1, std::nullopt},
      {"after it ended", 0, 1'000'001, std::nullopt},
      {"shifted back: aligned 0 is its 0.5 s", 1, 0, 1500.0},
      {"shifted away: nothing at 0", 2, 0, std::nullopt},
      {"a session without the channel", 3, 500'000, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(valueAtAlignedTime(sessions[c.session], "motor.measured_rpm", c.alignedUs), c.rpm) << c.name;
  }
}

}  // namespace
}  // namespace vorq::analysis
