/*
 * Exercises analyseSession on synthetic flights built with SyntheticSession and flightSample, one
 * flight shape per test. Each test checks the FlightAnalysis figures its shape should yield:
 * phases, spool-up, tracking, oscillation, governor, throttle, link, optical and faults. Several
 * tests start from a base flight (rampThenHunting or opticalFlight), then drop channels, clear the
 * configuration or override single cells with nulls or unknown enum numbers. This pins down that a
 * missing input takes away only the figures resting on it. Table tests name their case through
 * SCOPED_TRACE or a streamed name, so a failure says which one.
 */
#include "analysis/flight_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>

#include "analysis/synthetic_session.h"

namespace vorq {
namespace {

using testing::flightSample;
using testing::SyntheticSession;

// One row step in microseconds, the unit of every time stamp here.
constexpr std::int64_t kTenthUs = 100'000;

// Acceleration for 5 s, the motor ramping from 0 to its 10,000 rpm target at 2,000 rpm/s;
// then 30 s of governed flight hunting ±100 rpm at 0.3 Hz. Sampled every 100 ms.
SyntheticSession rampThenHunting() {
  SyntheticSession flight;
  // 351 rows from 0 to 35 s. Rows 0 to 49 ramp at 200 rpm a row, reaching 9,800 at 4.9 s. The sine
  // starts at 5 s from its zero, 10,000 rpm, so the two parts meet without a jump.
  for (std::int64_t i = 0; i <= 350; ++i) {
    const bool ramping = i < 50;
    const double seconds = static_cast<double>(i) / 10.0;
    const double measured = ramping ? static_cast<double>(i) * 200.0
                                    : 10000.0 + 100.0 * std::sin(2.0 * std::numbers::pi * 0.3 * (seconds - 5.0));
    flight.samples.push_back(
        flightSample(i * kTenthUs, i + 1, ramping ? TimerState::acceleration : TimerState::governor, 10000, measured));
  }
  return flight;
}

TEST(FlightAnalysisTest, RampThenHuntingGivesPhasesSpoolUpTrackingAndOscillation) {
  const FlightAnalysis analysis = analyseSession(rampThenHunting().build());

  // Rows 0 to 49 are in acceleration and rows 50 to 350 governed, hence 50 and 301 samples.
  ASSERT_EQ(analysis.phases.size(), 2u);
  EXPECT_EQ(analysis.phases[0].state, "acceleration");
  EXPECT_EQ(analysis.phases[0].label, "ACELERACIÓN");
  EXPECT_EQ(analysis.phases[0].startUs, 0);
  EXPECT_EQ(analysis.phases[0].endUs, 5'000'000) << "a run ends where the next begins";
  EXPECT_EQ(analysis.phases[0].samples, 50u);
  EXPECT_EQ(analysis.phases[1].state, "governor");
  EXPECT_EQ(analysis.phases[1].label, "GOVERNOR");
  EXPECT_EQ(analysis.phases[1].endUs, 35'000'000) << "the last run ends at the last sample";
  EXPECT_EQ(analysis.phases[1].samples, 301u);

  ASSERT_TRUE(analysis.spoolUp.has_value());
  EXPECT_EQ(analysis.spoolUp->startUs, 0);
  EXPECT_EQ(analysis.spoolUp->targetRpm, 10000.0);
  EXPECT_EQ(analysis.spoolUp->riseTimeUs, 4'000'000) << "1,000 rpm at 0.5 s to 9,000 rpm at 4.5 s";
  ASSERT_TRUE(analysis.spoolUp->overshootPercent.has_value());
  EXPECT_NEAR(*analysis.spoolUp->overshootPercent, 1.0, 1e-9) << "the first crest, 10,100 rpm at 5.8 s";
  EXPECT_EQ(analysis.spoolUp->settlingTimeUs, 4'900'000) << "9,800 rpm at 4.9 s, then never out of the band";

  ASSERT_TRUE(analysis.tracking.has_value());
  EXPECT_EQ(analysis.tracking->samples, 301u);
  EXPECT_NEAR(analysis.tracking->meanErrorRpm, 0.0, 0.5);
  // The hunting is a pure 100 rpm sine about the target, whose RMS is its amplitude over √2, about
  // 70.7.
  EXPECT_NEAR(analysis.tracking->rmsErrorRpm, 100.0 / std::numbers::sqrt2, 0.5);
  EXPECT_EQ(analysis.tracking->maxDroopRpm, -100.0);
  // A trough falls three quarters of a 3.33 s period after 5 s, at exactly 7.5 s, where the sine
  // is −1 on a sample; a crest at 12.5 s likewise gives exactly +100.
  EXPECT_EQ(analysis.tracking->maxDroopAtUs, 7'500'000) << "the first trough";
  EXPECT_EQ(analysis.tracking->maxOverspeedRpm, 100.0);
  // Every governed sample stays within ±100 rpm, 1 % of 10,000, which also gives the ratios 0.99
  // and 1.01.
  EXPECT_EQ(analysis.tracking->within1Percent, 1.0);
  EXPECT_EQ(analysis.tracking->minRatio, 0.99);
  EXPECT_EQ(analysis.tracking->maxRatio, 1.01);

  ASSERT_TRUE(analysis.oscillation.has_value());
  EXPECT_NEAR(analysis.oscillation->frequencyHz, 0.30, 0.005);
  EXPECT_NEAR(analysis.oscillation->amplitudeRpm, 100.0, 2.0);

  ASSERT_TRUE(analysis.governor.has_value());
  EXPECT_EQ(analysis.governor->activeFraction, 1.0);
  // The command and output are 900 throughout. The 1,800 limit from the configuration leaves 1,800
  // − 900 = 900 of headroom.
  EXPECT_EQ(analysis.governor->meanOutputDshot, 900.0);
  EXPECT_EQ(analysis.throttle.p95CommandDshot, 900.0);
  EXPECT_EQ(analysis.throttle.headroomDshot, 900.0);
  EXPECT_EQ(analysis.throttle.saturatedFraction, 0.0);
}

// One hunting flight: how long it runs, how far apart its samples fall, and the size of the sine
// and of the uniform noise added to it.
struct HuntingCase {
  const char* name;
  double windowS;
  // Spacing of the samples in microseconds, given the sample's number and a random source.
  std::function<std::int64_t(std::int64_t, std::mt19937&)> stepUs;
  double amplitude;
  double noise;
};

// Governed flight hunting at 0.3 Hz over windows of any length and with uneven spacing: the
// frequency and the amplitude read the same.
TEST(FlightAnalysisTest, HuntingReadsTheSameWhateverTheWindowAndSpacing) {
  const auto even = [](std::int64_t, std::mt19937&) { return kTenthUs; };
  // Each step is drawn uniformly from 70 to 130 ms, so the spacing averages 100 ms but no two gaps
  // need match.
  const auto jittered = [](std::int64_t, std::mt19937& random) {
    return std::uniform_int_distribution<std::int64_t>(70'000, 130'000)(random);
  };
  const auto alternating = [](std::int64_t i, std::mt19937&) -> std::int64_t { return i % 2 == 0 ? 50'000 : 250'000; };
  // Every seventh step, at i = 3, 10, 17 and so on, is 400 ms instead of 100, as if three frames
  // were lost.
  const auto withLosses = [](std::int64_t i, std::mt19937&) -> std::int64_t { return i % 7 == 3 ? 400'000 : kTenthUs; };
  const HuntingCase cases[] = {
      {"ten seconds", 10.0, even, 100.0, 0.0},
      {"thirteen and a half seconds", 13.5, even, 100.0, 0.0},
      {"one minute with jitter", 60.0, jittered, 160.0, 40.0},
      {"alternating 50 and 250 ms", 47.3, alternating, 160.0, 0.0},
      {"lost frames", 25.0, withLosses, 80.0, 10.0},
      {"ten minutes with jitter", 600.0, jittered, 160.0, 40.0},
      {"three hours, read in segments", 3.0 * 3600.0, jittered, 160.0, 40.0},
  };
  for (const HuntingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Seeded the same for every case, so the jitter and noise, and with them the results, repeat
    // from run to run.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> noise(-c.noise, c.noise);
    SyntheticSession flight;
    std::int64_t at = 0;
    // Rows are added while their time is within the window, so the last one falls at or before
    // windowS seconds.
    for (std::int64_t i = 0; static_cast<double>(at) <= c.windowS * 1e6; ++i) {
      const double seconds = static_cast<double>(at) / 1e6;
      const double measured =
          10000.0 + c.amplitude * std::sin(2.0 * std::numbers::pi * 0.3 * seconds + 0.4) + noise(random);
      flight.samples.push_back(flightSample(at, i + 1, TimerState::governor, 10000, measured));
      at += c.stepUs(i, random);
    }
    const FlightAnalysis analysis = analyseSession(flight.build());
    ASSERT_TRUE(analysis.oscillation.has_value());
    // The frequency must come within 0.02 Hz of 0.3, and the amplitude within 20 % of the one put
    // in, noise and uneven spacing included.
    EXPECT_NEAR(analysis.oscillation->frequencyHz, 0.30, 0.02);
    EXPECT_NEAR(analysis.oscillation->amplitudeRpm, c.amplitude, 0.2 * c.amplitude);
  }
}

// The flight library asks for everything but the oscillation: the figures it keeps must be those
// of the whole analysis.
TEST(FlightAnalysisTest, LeavingOutTheOscillationChangesNoOtherFigure) {
  const VorqTelemetrySession session = rampThenHunting().build();
  const FlightAnalysis whole = analyseSession(session);
  // Only the oscillation is switched off; the assertions below require every other figure to come
  // out as in the whole analysis.
  const FlightAnalysis headline = analyseSession(session, {.oscillation = false});

  ASSERT_TRUE(whole.oscillation.has_value());
  EXPECT_FALSE(headline.oscillation.has_value());
  ASSERT_TRUE(whole.tracking && headline.tracking && whole.spoolUp && headline.spoolUp);
  EXPECT_EQ(headline.tracking->samples, whole.tracking->samples);
  EXPECT_EQ(headline.tracking->rmsErrorRpm, whole.tracking->rmsErrorRpm);
  EXPECT_EQ(headline.tracking->within2Percent, whole.tracking->within2Percent);
  EXPECT_EQ(headline.tracking->maxDroopRpm, whole.tracking->maxDroopRpm);
  EXPECT_EQ(headline.spoolUp->settlingTimeUs, whole.spoolUp->settlingTimeUs);
  EXPECT_EQ(headline.throttle.saturatedFraction, whole.throttle.saturatedFraction);
  EXPECT_EQ(headline.link.errorRate, whole.link.errorRate);
  EXPECT_EQ(headline.phases.size(), whole.phases.size());
  EXPECT_EQ(headline.faults.size(), whole.faults.size());
}

TEST(FlightAnalysisTest, OscillationNeedsTenSecondsOfSteadyFlight) {
  SyntheticSession flight;
  // 100 rows span 0 to 9.9 s, short of ten seconds, so there is no oscillation. One more row at
  // 10.0 s makes the span exactly ten and the figure appears.
  for (std::int64_t i = 0; i < 100; ++i) {  // 0 to 9.9 s
    const double measured = 10000.0 + 100.0 * std::sin(2.0 * std::numbers::pi * 0.3 * static_cast<double>(i) / 10.0);
    flight.samples.push_back(flightSample(i * kTenthUs, i + 1, TimerState::governor, 10000, measured));
  }
  EXPECT_FALSE(analyseSession(flight.build()).oscillation.has_value());
  flight.samples.push_back(flightSample(100 * kTenthUs, 101, TimerState::governor, 10000, 10000.0));
  EXPECT_TRUE(analyseSession(flight.build()).oscillation.has_value());
}

// Governed at 10,000 rpm; at 2 s the motor sags to 7,000 rpm, at 2.5 s the timer faults for
// low RPM and stays faulted, degraded from 2.2 s to 3.0 s. A telemetry loss is reported
// after the fault clears.
TEST(FlightAnalysisTest, DroopToSeventyPercentGivesTheRatioAndTheFaults) {
  SyntheticSession flight;
  // Rows 0 to 40 are governed until row 24 and faulted from row 25 (2.5 s); the RPM drops from
  // 10,000 to 7,000 at row 20.
  for (std::int64_t i = 0; i <= 40; ++i) {
    const bool sagging = i >= 20;
    TelemetrySample sample = flightSample(i * kTenthUs, i + 1, i >= 25 ? TimerState::fault : TimerState::governor,
                                          10000, sagging ? 7000.0 : 10000.0);
    sample.faultReason = i >= 25 && i < 35 ? FaultReason::rpmTooLow : FaultReason::none;
    // Applied after the line above, so rows 38 to 40 report telemetryLost while rows 35 to 37 are
    // left with no reason.
    sample.faultReason = i >= 38 ? FaultReason::telemetryLost : sample.faultReason;
    // Rows 22 to 29, eight rows 100 ms apart, give the 800,000 µs of degraded time checked below.
    sample.degraded = i >= 22 && i < 30;
    flight.samples.push_back(sample);
  }
  const FlightAnalysis analysis = analyseSession(flight.build());

  ASSERT_TRUE(analysis.tracking.has_value());
  // Of the 25 governed rows 0 to 24, rows 0 to 19 sit at the target and rows 20 to 24 at 7,000. So
  // 20 / 25 are within 2 %, and the ratio bottoms at 0.70.
  EXPECT_EQ(analysis.tracking->samples, 25u) << "the faulted samples are not steady";
  EXPECT_EQ(analysis.tracking->minRatio, 0.70);
  EXPECT_EQ(analysis.tracking->maxRatio, 1.0);
  EXPECT_EQ(analysis.tracking->maxDroopRpm, -3000.0);
  // The droop first reaches −3,000 at row 20, 2.0 s, and that earliest time is the one kept.
  EXPECT_EQ(analysis.tracking->maxDroopAtUs, 2'000'000);
  EXPECT_EQ(analysis.tracking->maxOverspeedRpm, 0.0);
  EXPECT_FALSE(analysis.tracking->maxOverspeedAtUs.has_value());
  EXPECT_EQ(analysis.tracking->within2Percent, 20.0 / 25.0);

  // A reason held over several rows gives one event, at its first row: rpm_too_low from 2.5 s and
  // telemetry_lost from 3.8 s. The reasonless rows 35 to 37 between them add none.
  ASSERT_EQ(analysis.faults.size(), 2u);
  EXPECT_EQ(analysis.faults[0].atUs, 2'500'000);
  EXPECT_EQ(analysis.faults[0].reason, "rpm_too_low");
  EXPECT_EQ(analysis.faults[0].label, "RPM INFERIORES AL 75 %");
  EXPECT_EQ(analysis.faults[1].atUs, 3'800'000);
  EXPECT_EQ(analysis.faults[1].reason, "telemetry_lost");
  EXPECT_EQ(analysis.faults[1].label, "TELEMETRÍA RPM PERDIDA");
  EXPECT_EQ(analysis.degradedUs, 800'000);

  ASSERT_EQ(analysis.phases.size(), 2u);
  EXPECT_EQ(analysis.phases[1].label, "FALLO");
  EXPECT_EQ(analysis.phases[1].startUs, 2'500'000);
  EXPECT_FALSE(analysis.spoolUp.has_value()) << "no acceleration";
}

// Per row, the three link counters and the sequence number, then the figures expected from them.
struct LinkCase {
  const char* name;
  std::vector<std::int64_t> valid;
  std::vector<std::int64_t> crc;
  std::vector<std::int64_t> noResponse;
  // -1 stands for a row without a sequence number.
  std::vector<std::int64_t> sequences;
  std::int64_t validIncrease;
  std::int64_t crcIncrease;
  std::int64_t noResponseIncrease;
  double errorRate;
  std::int64_t sequenceGaps;
};

TEST(FlightAnalysisTest, LinkCountsIncreasesAcrossRestartsAndSequenceGaps) {
  // In the restart case valid frames go 10, 20, 5, 15: 10 up to 20, then the fall to 5 counts 5 as
  // new frames, then 10 more, 25 in all. The error rate is (1 CRC + 1 no response) / (25 + 1 + 1)
  // = 2 / 27. The sequence 5, 6, 9, 12 misses 7, 8, 10 and 11, four gaps.
  const LinkCase cases[] = {
      {"steady growth", {10, 20, 30}, {1, 1, 2}, {0, 0, 0}, {5, 6, 7}, 20, 1, 0, 1.0 / 21.0, 0},
      {"a restart adds its new value",
       {10, 20, 5, 15},
       {3, 3, 0, 1},
       {2, 2, 1, 1},
       {5, 6, 9, 12},
       25,
       1,
       1,
       2.0 / 27.0,
       4},
      {"a rowless sequence is passed over", {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {4, -1, 9, 10}, 0, 0, 0, 0.0, 4},
      {"a decreasing sequence restarted", {1, 2, 3, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}, {100, 3, 4, 8}, 3, 0, 0, 0.0, 3},
  };
  // In the last two cases the sequence 4, (none), 9 counts 5 to 8 as four missing numbers across
  // the rowless row. The fall from 100 to 3 is taken as a restart, so only 4 to 8 adds gaps,
  // three.
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    SyntheticSession flight;
    for (std::size_t i = 0; i < c.valid.size(); ++i) {
      TelemetrySample sample =
          flightSample(static_cast<std::int64_t>(i) * kTenthUs, c.sequences[i], TimerState::governor, 10000, 10000);
      sample.telemetryValidFrames = c.valid[i];
      sample.telemetryCrcErrors = c.crc[i];
      sample.telemetryNoResponse = c.noResponse[i];
      // The row is still given a number, but marking its index makes the built session store it
      // without one.
      if (c.sequences[i] < 0) {
        flight.withoutSequence.insert(i);
      }
      flight.samples.push_back(sample);
    }
    const LinkFigures link = analyseSession(flight.build()).link;
    EXPECT_EQ(link.validFrames, c.validIncrease);
    EXPECT_EQ(link.crcErrors, c.crcIncrease);
    EXPECT_EQ(link.noResponse, c.noResponseIncrease);
    ASSERT_TRUE(link.errorRate.has_value());
    EXPECT_DOUBLE_EQ(*link.errorRate, c.errorRate);
    EXPECT_EQ(link.sequenceGaps, c.sequenceGaps);
  }
}

TEST(FlightAnalysisTest, LongestGapIsTheLargestStepBetweenSamples) {
  SyntheticSession flight;
  for (const std::int64_t at : {0, 100'000, 700'000, 800'000, 1'050'000}) {
    flight.samples.push_back(flightSample(at, at / kTenthUs, TimerState::governor, 10000, 10000));
  }
  EXPECT_EQ(analyseSession(flight.build()).link.longestGapUs, 600'000);
}

// Steady flight with the optical sensor reading 1 % or 3 % apart from the ESC; 12 s long.
SyntheticSession opticalFlight(double deviationPercent, std::size_t rows = 121) {
  SyntheticSession flight;
  for (std::size_t i = 0; i < rows; ++i) {
    TelemetrySample sample = flightSample(static_cast<std::int64_t>(i) * kTenthUs, static_cast<std::int64_t>(i) + 1,
                                          TimerState::openFlight, 10000, 10000.0);
    // Measured and target are both 10,000, so 1 % gives 10,100 and 3 % gives 10,300. The agreement
    // limit lies somewhere between the two.
    sample.opticalFilteredRpm = 10000 + static_cast<std::int64_t>(deviationPercent * 100.0);
    sample.commandDshot = static_cast<std::int64_t>(i) * 10 + 600;  // 600 to 1,800
    flight.samples.push_back(sample);
  }
  return flight;
}

TEST(FlightAnalysisTest, OpticalAgreementAndThrottleSaturation) {
  const FlightAnalysis agreeing = analyseSession(opticalFlight(1.0).build());
  ASSERT_TRUE(agreeing.optical.has_value());
  EXPECT_EQ(agreeing.optical->samples, 121u);
  EXPECT_DOUBLE_EQ(agreeing.optical->medianDeviationPercent, 1.0);
  EXPECT_TRUE(agreeing.optical->agrees);
  const FlightAnalysis slipping = analyseSession(opticalFlight(3.0).build());
  ASSERT_TRUE(slipping.optical.has_value());
  EXPECT_FALSE(slipping.optical->agrees);

  // Commands 600, 610, …, 1,800: the 95th of 121 by nearest rank is the 115th, 1,740; from
  // 1,746 (0.97 × 1,800) up, 1,750 to 1,800, are 6 of 121.
  EXPECT_EQ(agreeing.throttle.maxCommandDshot, 1800.0);
  EXPECT_EQ(agreeing.throttle.p95CommandDshot, 1740.0);
  EXPECT_EQ(agreeing.throttle.headroomDshot, 60.0);
  EXPECT_DOUBLE_EQ(*agreeing.throttle.saturatedFraction, 6.0 / 121.0);
}

TEST(FlightAnalysisTest, OpticalMedianOfAnEvenCountIsTheMeanOfTheMiddleTwo) {
  // Four rows with optical readings 10,100, 10,100, 10,300 and 10,500 give deviations of 1, 1, 3
  // and 5 %. The 95th percentile by nearest rank is the ceil(0.95 × 4) = 4th, 5 %.
  SyntheticSession flight = opticalFlight(1.0, 4);
  flight.samples[2].opticalFilteredRpm = 10300;
  flight.samples[3].opticalFilteredRpm = 10500;
  const FlightAnalysis analysis = analyseSession(flight.build());
  ASSERT_TRUE(analysis.optical.has_value());
  EXPECT_DOUBLE_EQ(analysis.optical->medianDeviationPercent, 2.0) << "1, 1, 3, 5";
  EXPECT_DOUBLE_EQ(analysis.optical->p95DeviationPercent, 5.0);
}

// Channels to drop, whether to clear the configuration, and the checks on the result; a null check
// marks the case handled inline below.
struct MissingCase {
  const char* name;
  std::vector<std::string> dropped;
  bool noConfiguration;
  std::function<void(const FlightAnalysis&)> check;
};

// Any session the reader accepts can be analysed: what rests on a missing channel is absent,
// the rest is still there.
TEST(FlightAnalysisTest, MissingChannelsLeaveTheirFiguresAbsent) {
  const MissingCase cases[] = {
      {"no measured RPM",
       {"motor.measured_rpm"},
       false,
       [](const FlightAnalysis& a) {
         EXPECT_FALSE(a.tracking.has_value());
         EXPECT_FALSE(a.optical.has_value());
         EXPECT_FALSE(a.oscillation.has_value());
         ASSERT_TRUE(a.spoolUp.has_value());
         EXPECT_FALSE(a.spoolUp->riseTimeUs.has_value());
         EXPECT_FALSE(a.spoolUp->settlingTimeUs.has_value());
         EXPECT_EQ(a.phases.size(), 2u);
       }},
      {"no timer state",
       {"timer.state"},
       false,
       [](const FlightAnalysis& a) {
         EXPECT_TRUE(a.phases.empty());
         EXPECT_FALSE(a.tracking.has_value());
         EXPECT_FALSE(a.spoolUp.has_value());
         EXPECT_FALSE(a.governor.has_value());
         // The percentile is gone without a timer state while the maximum command stays, so the
         // percentile rests on the state and the maximum does not.
         EXPECT_FALSE(a.throttle.p95CommandDshot.has_value());
         EXPECT_EQ(a.throttle.maxCommandDshot, 900.0);
       }},
      {"no CRC counter",
       {"esc.telemetry_crc_errors"},
       false,
       [](const FlightAnalysis& a) {
         EXPECT_FALSE(a.link.crcErrors.has_value());
         EXPECT_FALSE(a.link.errorRate.has_value());
         EXPECT_EQ(a.link.validFrames, 350);
       }},
      {"no command",
       {"esc.command_dshot"},
       false,
       [](const FlightAnalysis& a) {
         EXPECT_FALSE(a.throttle.maxCommandDshot.has_value());
         EXPECT_FALSE(a.throttle.p95CommandDshot.has_value());
         EXPECT_FALSE(a.throttle.headroomDshot.has_value());
         // The limit comes from the configuration, not from the command channel, so it survives
         // here.
         EXPECT_EQ(a.throttle.limitDshot, 1800.0);
       }},
      {"no configuration",
       {},
       true,
       [](const FlightAnalysis& a) {
         EXPECT_FALSE(a.throttle.limitDshot.has_value());
         EXPECT_FALSE(a.throttle.saturatedFraction.has_value());
         EXPECT_FALSE(a.throttle.headroomDshot.has_value());
         // Without a configuration there is no limit, so headroom and saturation go while the
         // percentile of the commands stays.
         EXPECT_EQ(a.throttle.p95CommandDshot, 900.0);
       }},
      {"no optical validity",
       {"motor.optical_valid"},
       false,
       [](const FlightAnalysis& a) {
         EXPECT_FALSE(a.optical.has_value());
         EXPECT_TRUE(a.tracking.has_value());
       }},
      {"no governor channels",
       {"governor.active", "governor.output_dshot"},
       false,
       [](const FlightAnalysis& a) {
         EXPECT_FALSE(a.governor.has_value());
         EXPECT_TRUE(a.oscillation.has_value());
       }},
      {"only the RPM", {}, false, nullptr},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.name);
    SyntheticSession flight = rampThenHunting();
    flight.dropped.insert(c.dropped.begin(), c.dropped.end());
    if (c.noConfiguration) {
      flight.configuration.clear();
    }
    if (c.check == nullptr) {
      // Keeps only the channels whose id begins with motor.target or motor.measured, and drops
      // every other one the channel table lists.
      for (const ChannelDefinition& definition : channelTable()) {
        if (!definition.id.starts_with("motor.target") && !definition.id.starts_with("motor.measured")) {
          flight.dropped.insert(std::string(definition.id));
        }
      }
      const FlightAnalysis a = analyseSession(flight.build());
      EXPECT_TRUE(a.phases.empty());
      EXPECT_FALSE(a.tracking.has_value()) << "nothing is steady without a timer state";
      EXPECT_FALSE(a.link.validFrames.has_value());
      EXPECT_EQ(a.link.sequenceGaps, 0);
      EXPECT_TRUE(a.faults.empty());
      EXPECT_EQ(a.degradedUs, 0);
      continue;
    }
    c.check(analyseSession(flight.build()));
  }
}

TEST(FlightAnalysisTest, NullValuesAreLeftOutRatherThanReadAsZero) {
  SyntheticSession flight = rampThenHunting();
  // Rows 100 to 109 are governed rows at 10.0 to 10.9 s. Their nulls drop ten of the 301 tracking
  // samples, leaving 291.
  for (std::size_t row = 100; row < 110; ++row) {
    flight.overrides[{row, "motor.measured_rpm"}] = VorqValue();
    flight.overrides[{row, "esc.command_dshot"}] = VorqValue();
  }
  // A null state at row 200 and a null counter at row 201, both inside governed flight: the state
  // carries over, and the counter's increase still totals 350.
  flight.overrides[{200, "timer.state"}] = VorqValue();
  flight.overrides[{201, "esc.telemetry_valid_frames"}] = VorqValue();
  const FlightAnalysis analysis = analyseSession(flight.build());
  ASSERT_TRUE(analysis.tracking.has_value());
  EXPECT_EQ(analysis.tracking->samples, 291u);
  EXPECT_EQ(analysis.tracking->maxDroopRpm, -100.0) << "a null is not a droop to 0 rpm";
  EXPECT_EQ(analysis.phases.size(), 2u) << "a state left null holds the one before";
  EXPECT_EQ(analysis.link.validFrames, 350);
}

TEST(FlightAnalysisTest, UnknownEnumValuesShowTheirNumber) {
  SyntheticSession flight = rampThenHunting();
  // A state number with no name at row 300, 30.0 s, splits the governed run into governed, 12 and
  // governed again: four phases, the middle one 30.0 to 30.1 s.
  flight.overrides[{300, "timer.state"}] = VorqValue::ofInteger(12);
  // An unnamed reason at row 301 gives a fault event even though the state there is governor.
  flight.overrides[{301, "timer.fault_reason"}] = VorqValue::ofInteger(9);
  const FlightAnalysis analysis = analyseSession(flight.build());
  ASSERT_EQ(analysis.phases.size(), 4u);
  EXPECT_EQ(analysis.phases[2].state, "12");
  EXPECT_EQ(analysis.phases[2].label, "12");
  EXPECT_EQ(analysis.phases[2].startUs, 30'000'000);
  EXPECT_EQ(analysis.phases[2].endUs, 30'100'000);
  ASSERT_EQ(analysis.faults.size(), 1u);
  EXPECT_EQ(analysis.faults[0].reason, "9");
  EXPECT_EQ(analysis.faults[0].label, "9");
}

TEST(FlightAnalysisTest, LabelsFollowTheNameTheFileGives) {
  SyntheticSession flight = rampThenHunting();
  VorqTelemetrySession session = flight.build();
  auto& names = session.channels[static_cast<std::size_t>(session.channelIndex("timer.state"))].enumValues;
  // Renaming the file's values 2 and 7 changes the states read from the rows: acceleration reads
  // as spooling, and governor as safe.
  names["2"] = "spooling";
  names["7"] = "safe";
  const FlightAnalysis analysis = analyseSession(session);
  ASSERT_EQ(analysis.phases.size(), 2u);
  EXPECT_EQ(analysis.phases[0].state, "spooling");
  EXPECT_EQ(analysis.phases[0].label, "2") << "a name the station does not know";
  EXPECT_EQ(analysis.phases[1].state, "safe");
  // The label is looked up from the state's name, so safe gets the station's SEGURO while an
  // unknown name falls back to the number.
  EXPECT_EQ(analysis.phases[1].label, "SEGURO");
}

}  // namespace
}  // namespace vorq
