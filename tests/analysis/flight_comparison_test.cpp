/*
 * Tests the session-comparison helpers. These are the shift that alignmentShift derives from a
 * summariseForComparison summary in each alignment mode, the command names of alignments,
 * configurationDifferences with its per-session value text, and the change and value formatting of
 * comparison figures. Flights come from a local helper that lays delay, acceleration and governed
 * rows on a 100 ms grid, so each alignment moment falls on a known row.
 */
#include <gtest/gtest.h>

#include <array>

#include "analysis/compared_session.h"
#include "analysis/comparison_alignment.h"
#include "analysis/comparison_figures.h"
#include "analysis/configuration_differences.h"
#include "analysis/synthetic_session.h"

namespace vorq {
namespace {

using testing::flightSample;
using testing::SyntheticSession;

constexpr std::int64_t kTenthUs = 100'000;

// A flight sampled every 100 ms from `firstUs`: `delayRows` rows of delay, `rampRows` of
// acceleration, then `governedRows` governed at the 10,000 rpm target.
SyntheticSession flight(std::int64_t firstUs, int delayRows, int rampRows, int governedRows) {
  SyntheticSession session;
  // One row counter runs across the three add calls, so each part continues the times and sequence
  // numbers of the one before.
  std::int64_t row = 0;
  const auto add = [&](int rows, TimerState state, double rpm) {
    for (int i = 0; i < rows; ++i, ++row) {
      session.samples.push_back(flightSample(firstUs + row * kTenthUs, row + 1, state, 10000, rpm));
    }
  };
  // The zero-RPM delay rows come first. The tests below take motor start at the first acceleration
  // row and steady flight at the first governed row.
  add(delayRows, TimerState::delay, 0.0);
  add(rampRows, TimerState::acceleration, 5000.0);
  add(governedRows, TimerState::governor, 10000.0);
  return session;
}

TEST(ComparisonAlignmentTest, EachModeShiftsItsMomentToZeroAndFallsBackToTheRecordingStart) {
  struct Case {
    const char* name;
    SyntheticSession session;
    ComparisonAlignment alignment;
    std::int64_t shiftUs;
    bool anchored;
  };
  // The shift is minus the moment's time: 20 delay rows put motor start at 2.0 s, shift
  // −2,000,000, and starting at 0.3 s with 5 delay rows puts it at 0.8 s. Without the moment, the
  // shift falls back to minus the first sample's time and anchored is false.
  const Case cases[] = {
      {"motor start after 2 s of delay", flight(0, 20, 10, 10), ComparisonAlignment::motorStart, -2'000'000, true},
      {"steady flight after the ramp", flight(0, 20, 10, 10), ComparisonAlignment::steadyStart, -3'000'000, true},
      {"recording start is the first sample", flight(300'000, 20, 10, 10), ComparisonAlignment::recordingStart,
       -300'000, true},
      {"motor start counted from the first sample's time", flight(300'000, 5, 10, 10), ComparisonAlignment::motorStart,
       -800'000, true},
      {"a motor that never started", flight(300'000, 20, 0, 0), ComparisonAlignment::motorStart, -300'000, false},
      {"a flight never steady", flight(0, 5, 10, 0), ComparisonAlignment::steadyStart, 0, false},
      {"steady without an acceleration sample", flight(0, 5, 0, 10), ComparisonAlignment::steadyStart, -500'000, true},
  };
  for (const Case& c : cases) {
    const ComparedSession summary = summariseForComparison("a.vorq", c.session.build());
    const SessionShift shift = alignmentShift(summary, c.alignment);
    EXPECT_EQ(shift.shiftUs, c.shiftUs) << c.name;
    EXPECT_EQ(shift.anchored, c.anchored) << c.name;
  }
}

TEST(ComparisonAlignmentTest, CommandNamesReadBack) {
  for (const ComparisonAlignment alignment : kComparisonAlignments) {
    EXPECT_EQ(alignmentNamed(commandName(alignment)), alignment);
  }
  // Any text commandName does not produce, here a near miss and the empty string, reads as no
  // alignment.
  EXPECT_EQ(alignmentNamed("Motor"), std::nullopt);
  EXPECT_EQ(alignmentNamed(""), std::nullopt);
}

// A session with only its configuration set, the rest default-constructed.
ComparedSession configured(JsonObject configuration) {
  ComparedSession session;
  session.configuration = std::move(configuration);
  return session;
}

// Flattens each difference into its key, its label and one value text per session, for comparison
// with literal rows.
std::vector<std::vector<std::string>> differenceRows(const std::vector<ComparedSession>& sessions) {
  std::vector<const ComparedSession*> pointers;
  for (const ComparedSession& session : sessions) pointers.push_back(&session);
  std::vector<std::vector<std::string>> rows;
  for (const ConfigurationDifference& difference : configurationDifferences(pointers)) {
    std::vector<std::string> row{difference.key, difference.label};
    for (std::size_t i = 0; i < sessions.size(); ++i) row.push_back(differenceValueText(difference, i));
    rows.push_back(std::move(row));
  }
  return rows;
}

TEST(ConfigurationDifferencesTest, ListsOnlyKeysWhoseValuesDiffer) {
  using Rows = std::vector<std::vector<std::string>>;
  struct Case {
    const char* name;
    std::vector<ComparedSession> sessions;
    Rows rows;
  };
  const JsonObject base{{"flight.delay_s", JsonValue(10)},
                        {"motor.target_rpm", JsonValue(8000)},
                        {"motor.ramp_profile", JsonValue("normal")}};
  // A difference shows each session's value with its unit. 10 and 10.0 count as equal. A key
  // missing from a session shows the dash, while a stored null shows null. A key unknown to the
  // viewer uses itself as label. Keys come in order of first appearance across the sessions.
  const Case cases[] = {
      {"the same configuration", {configured(base), configured(base)}, {}},
      {"a numeric setting with its unit",
       {configured(base), configured({{"flight.delay_s", JsonValue(10)},
                                      {"motor.target_rpm", JsonValue(8500)},
                                      {"motor.ramp_profile", JsonValue("normal")}})},
       {{"motor.target_rpm", "Objetivo", "8000 rpm", "8500 rpm"}}},
      {"a text setting",
       {configured(base), configured({{"flight.delay_s", JsonValue(10)},
                                      {"motor.target_rpm", JsonValue(8000)},
                                      {"motor.ramp_profile", JsonValue("fast")}})},
       {{"motor.ramp_profile", "Rampa", "normal", "fast"}}},
      {"the same number written as a real",
       {configured(base), configured({{"flight.delay_s", JsonValue(10.0)},
                                      {"motor.target_rpm", JsonValue(8000)},
                                      {"motor.ramp_profile", JsonValue("normal")}})},
       {}},
      {"keys present in one session only, in order of first appearance",
       {configured({{"motor.target_rpm", JsonValue(8000)}}),
        configured({{"battery.cells", JsonValue(4)}, {"motor.target_rpm", JsonValue(8000)}}),
        configured({{"motor.poles", JsonValue(14)}, {"motor.target_rpm", JsonValue(8000)}})},
       {{"battery.cells", "Batería", "—", "4S", "—"}, {"motor.poles", "Polos", "—", "—", "14"}}},
      {"a key outside the viewer's table is named by itself",
       {configured({{"diagnostics.lab_mode", JsonValue(false)}}),
        configured({{"diagnostics.lab_mode", JsonValue(true)}})},
       {{"diagnostics.lab_mode", "diagnostics.lab_mode", "false", "true"}}},
      {"a stored null is not a missing key",
       {configured({{"esc.dshot_limit", JsonValue()}}), configured({})},
       {{"esc.dshot_limit", "Límite DShot", "null", "—"}}},
      {"only one session differs of three",
       {configured(base), configured(base),
        configured({{"flight.delay_s", JsonValue(12)},
                    {"motor.target_rpm", JsonValue(8000)},
                    {"motor.ramp_profile", JsonValue("normal")}})},
       {{"flight.delay_s", "Retardo", "10 s", "10 s", "12 s"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(differenceRows(c.sessions), c.rows) << c.name;
  }
}

TEST(ComparisonFiguresTest, ChangeAgainstTheReference) {
  struct Case {
    FigureUnit unit;
    std::optional<double> reference;
    std::optional<double> value;
    std::string text;
  };
  // Change is relative to the reference's magnitude: 62 to 48 is −14 / 62 = −22.6 %, shown as −23
  // %, and −300 to −200 is +100 / 300 = +33 %. A zero reference or an absent value gives the dash.
  // Shares and percents change in points instead: 0.955 − 0.900 = 5.5 points, and 3.0 to 1.5 is
  // −1.5 points.
  const Case cases[] = {
      {FigureUnit::rpm, 62.0, 48.0, "−23 %"},
      {FigureUnit::rpm, 48.0, 62.0, "+29 %"},
      {FigureUnit::rpm, -300.0, -200.0, "+33 %"},
      {FigureUnit::rpm, 62.0, 62.0, "0 %"},
      {FigureUnit::rpm, 0.0, 10.0, "—"},
      {FigureUnit::rpm, std::nullopt, 10.0, "—"},
      {FigureUnit::rpm, 10.0, std::nullopt, "—"},
      {FigureUnit::microseconds, 4'000'000.0, 3'000'000.0, "−25 %"},
      {FigureUnit::count, 2.0, 3.0, "+50 %"},
      {FigureUnit::share, 0.900, 0.955, "+5.5 puntos"},
      {FigureUnit::share, 0.0, 0.01, "+1.0 puntos"},
      {FigureUnit::percent, 3.0, 1.5, "−1.5 puntos"},
  };
  // The expected minus sign is the typographic − rather than the hyphen.
  for (const Case& c : cases) {
    EXPECT_EQ(figureChangeText(c.unit, figureChange(c.unit, c.reference, c.value)), c.text)
        << figureValueText(c.unit, c.reference) << " → " << figureValueText(c.unit, c.value);
  }
  // The unrounded change, (48 − 62.1) / 62.1 × 100 = −22.705.
  EXPECT_NEAR(*figureChange(FigureUnit::rpm, 62.1, 48.0), -22.705, 1e-3);
}

TEST(ComparisonFiguresTest, HeadlineFiguresSideBySideAbsentWhereNotComputed) {
  // One session has a few headline figures set, and the other is default-constructed, a flight
  // with nothing computed.
  ComparedSession tuned;
  TrackingFigures& tracking = tuned.analysis.tracking.emplace();
  tracking.rmsErrorRpm = 48.0;
  tracking.maxDroopRpm = -120.0;
  tracking.within2Percent = 0.97;
  tuned.analysis.spoolUp.emplace().settlingTimeUs = 3'500'000;
  tuned.analysis.faults = {FaultEvent{}, FaultEvent{}};
  const ComparedSession neverSteady;
  const std::array<const ComparedSession*, 2> sessions{&tuned, &neverSteady};

  const std::vector<ComparedFigure> figures = comparedFigures(sessions);
  std::vector<std::string> keys;
  for (const ComparedFigure& figure : figures) keys.push_back(figure.key);
  // Every headline key is listed in a fixed order, even those for which neither session has a
  // value.
  EXPECT_EQ(keys, (std::vector<std::string>{"rmsErrorRpm", "within2Percent", "maxDroopRpm", "settlingTimeUs",
                                            "saturatedFraction", "linkErrorRate", "opticalMedianDeviationPercent",
                                            "faults"}));
  const auto values = [&](const char* key) {
    for (const ComparedFigure& figure : figures) {
      if (figure.key == key) {
        return std::vector<std::string>{figureValueText(figure.unit, figure.values[0]),
                                        figureValueText(figure.unit, figure.values[1])};
      }
    }
    return std::vector<std::string>{};
  };
  EXPECT_EQ(values("rmsErrorRpm"), (std::vector<std::string>{"48 rpm", "—"}));
  EXPECT_EQ(values("within2Percent"), (std::vector<std::string>{"97.0 %", "—"}));
  EXPECT_EQ(values("maxDroopRpm"), (std::vector<std::string>{"−120 rpm", "—"}));
  // 3,500,000 µs shows as seconds with two decimals, and the 0.97 share as a percent with one.
  EXPECT_EQ(values("settlingTimeUs"), (std::vector<std::string>{"3.50 s", "—"}));
  // An absent figure shows the dash, but the fault count of a session with no faults is 0, not
  // absent.
  EXPECT_EQ(values("faults"), (std::vector<std::string>{"2", "0"}));
}

}  // namespace
}  // namespace vorq
