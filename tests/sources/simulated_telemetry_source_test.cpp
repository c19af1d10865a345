/*
 * Tests for the simulated telemetry source, driven by hand. SteppedSimulator exposes the protected
 * tick so each test advances the flight script synchronously, then flushes the queued deliveries.
 * A StreamRecorder built on the source records, in order, only what is emitted after it connects.
 * The recorder must exist before start() to see the identity and configuration announcements.
 * runTicks creates its recorder after start(), so it sees only tick records, which ticksOf groups
 * into one Tick per tick.
 */
#include "sources/simulated_telemetry_source.h"

#include <gtest/gtest.h>

#include <cmath>

#include "stream_recorder.h"

namespace vorq {
namespace {

using testing::StreamRecorder;

// Lets a test step the simulator without waiting 100 ms per tick.
class SteppedSimulator : public SimulatedTelemetrySource {
 public:
  using SimulatedTelemetrySource::tick;

  // tick() only posts queued events, so the recorder is empty until deliverQueued runs. Calling it
  // here means every test can read the recorder as soon as ticks returns.
  void ticks(int count) {
    for (int i = 0; i < count; ++i) {
      tick();
    }
    StreamRecorder::deliverQueued();
  }
};

// The three records one tick emits.
struct Tick {
  TelemetrySample sample;
  GovernorTelemetry governor;
  OpticalTelemetry optical;
};

// Pairs the i-th record of each stream into one Tick. A count mismatch fails the test through
// EXPECT_EQ, but the loop still stops at the shortest stream and so never indexes past an end.
std::vector<Tick> ticksOf(const StreamRecorder& recorder) {
  const auto samples = recorder.all<TelemetrySample>();
  const auto governors = recorder.all<GovernorTelemetry>();
  const auto opticals = recorder.all<OpticalTelemetry>();
  EXPECT_EQ(samples.size(), governors.size());
  EXPECT_EQ(samples.size(), opticals.size());
  std::vector<Tick> ticks;
  for (std::size_t i = 0; i < samples.size() && i < governors.size() && i < opticals.size(); ++i) {
    ticks.push_back({samples[i], governors[i], opticals[i]});
  }
  return ticks;
}

// The recorder connects here, after any start(), so the announcements emitted by start() are not
// in the result. Only the records of these `count` ticks are returned.
std::vector<Tick> runTicks(SteppedSimulator& simulator, int count) {
  StreamRecorder recorder(simulator);
  simulator.ticks(count);
  return ticksOf(recorder);
}

TEST(SimulatedTelemetrySourceTest, AnnouncesAV4TimerThenEmitsSampleGovernorOpticalPerTick) {
  SteppedSimulator simulator;
  StreamRecorder recorder(simulator);
  simulator.start();
  EXPECT_TRUE(simulator.isRunning());
  simulator.ticks(2);

  // The two announcements come first, then each tick emits sample, governor and optical in that
  // fixed order.
  EXPECT_EQ(recorder.kinds(), "identity configuration sample governor optical sample governor optical");
  const DeviceIdentity identity = recorder.all<DeviceIdentity>().at(0);
  EXPECT_EQ(identity, (DeviceIdentity{.hardwareId = 0x123456,
                                      .modelCode = 4,
                                      .advertisedName = "Vorq_KYR_V4_123456",
                                      .firmwareVersion = "SIM",
                                      .telemetryProtocolVersion = 1}));
  EXPECT_TRUE(identity.isV4());
  EXPECT_EQ(recorder.all<FlightConfiguration>().at(0), (FlightConfiguration{.flightDelayS = 5,
                                                                            .flightDurationS = 30,
                                                                            .motorTargetRpm = 8000,
                                                                            .motorKvRpmPerV = 1120,
                                                                            .motorPoles = 14,
                                                                            .batteryCells = 4,
                                                                            .rampProfile = RampProfile::normal,
                                                                            .escDshotLimit = 1800,
                                                                            .diagnosticsLabMode = false,
                                                                            .diagnosticsLabFlags = 0}));
}

TEST(SimulatedTelemetrySourceTest, AListenerThatSubscribesAfterStartMissesTheAnnouncements) {
  SteppedSimulator simulator;
  simulator.start();
  // Flushes the announcements posted by start() before the recorder connects. Queued events go
  // only to receivers connected at emit time, so the recorder sees only the tick.
  StreamRecorder::deliverQueued();
  StreamRecorder recorder(simulator);
  simulator.ticks(1);
  EXPECT_EQ(recorder.kinds(), "sample governor optical");
}

TEST(SimulatedTelemetrySourceTest, StateFollowsTheFlightScriptAtItsBoundaries) {
  struct Case {
    int tick;
    TimerState state;
  };
  // Pairs of cases sit on each side of a state change: tick 19 is the last safe tick and 20 the
  // first acceleration tick, which at 100 ms per tick is 2.0 s. Tick 69 is the last acceleration
  // tick and 70 (7.0 s) the first governor tick.
  const Case cases[] = {
      {1, TimerState::safe},          {19, TimerState::safe},     {20, TimerState::acceleration},
      {69, TimerState::acceleration}, {70, TimerState::governor}, {200, TimerState::governor},
  };
  SteppedSimulator simulator;
  simulator.start();
  const std::vector<Tick> ticks = runTicks(simulator, 200);
  ASSERT_EQ(ticks.size(), 200U);
  for (const Case& c : cases) {
    // Tick numbers are one-based, while the vector is zero-based.
    const TelemetrySample& sample = ticks.at(static_cast<std::size_t>(c.tick - 1)).sample;
    EXPECT_EQ(sample.state, c.state) << "tick " << c.tick;
    EXPECT_EQ(sample.sequence, c.tick);
    // Elapsed time is 100 ms per tick, so tick 20 reports 2000 ms.
    EXPECT_EQ(sample.elapsed, std::chrono::milliseconds(100 * c.tick));
  }
}

// The rules every tick must satisfy, checked over a whole scripted flight start.
TEST(SimulatedTelemetrySourceTest, EveryTickFollowsTheModel) {
  SteppedSimulator simulator;
  simulator.start();
  const std::vector<Tick> ticks = runTicks(simulator, 120);
  ASSERT_EQ(ticks.size(), 120U);
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    SCOPED_TRACE("tick " + std::to_string(i + 1));
    const auto& [sample, governor, optical] = ticks[i];
    const auto tick = static_cast<std::int64_t>(i + 1);
    // Model time in seconds, for example tick 35 gives 3.5 s.
    const double seconds = static_cast<double>(tick) / 10.0;
    const std::int64_t m = sample.measuredRpm;

    EXPECT_EQ(sample.targetRpm, 10500);
    // Each tick adds exactly one ESC frame outcome, valid, CRC error or no response, so the three
    // counters always sum to the tick number.
    EXPECT_EQ(sample.telemetryValidFrames + sample.telemetryCrcErrors + sample.telemetryNoResponse, tick);
    EXPECT_FALSE(sample.degraded);
    EXPECT_FALSE(sample.governorActive);
    EXPECT_EQ(sample.faultReason, FaultReason::none);
    EXPECT_EQ(sample.opticalPulses, 0);

    EXPECT_EQ(governor.elapsed, sample.elapsed);
    EXPECT_EQ(governor.active, sample.state == TimerState::governor);
    // The governor record is derived from the sample: the error is the target minus the measured
    // rpm, and the correction is the command minus 650. In the safe state the command is 0, so the
    // correction is -650.
    EXPECT_EQ(governor.errorRpm, 10500 - m);
    EXPECT_EQ(governor.correctionDshot, static_cast<double>(sample.commandDshot - 650));
    EXPECT_EQ(governor.outputDshot, sample.commandDshot);
    EXPECT_EQ(governor.proportional, 0.0);
    EXPECT_EQ(governor.integral, 0.0);

    // The optical record mirrors the measured rpm in both fields and counts one pulse per tick.
    EXPECT_EQ(optical, (OpticalTelemetry{.rawRpm = m, .filteredRpm = m, .pulses = tick}));

    if (sample.state == TimerState::safe) {
      EXPECT_EQ(sample.commandDshot, 0);
      EXPECT_GE(m, 0);
      EXPECT_LE(m, 40);
      EXPECT_EQ(governor.workingDshot, 0);
      EXPECT_EQ(governor.correctionDshot, -650.0);
      continue;
    }
    EXPECT_EQ(governor.workingDshot, 650);
    EXPECT_EQ(governor.workingDshot + static_cast<std::int64_t>(governor.correctionDshot), governor.outputDshot);
    // Command is round(m/10) + 250, capped at 1800. For m = 10500 it is 1050 + 250 = 1300, which
    // is why the governor check below expects about 1300. The cap applies once m reaches about
    // 15495.
    EXPECT_EQ(sample.commandDshot, std::min<std::int64_t>(std::llround(static_cast<double>(m) / 10.0) + 250, 1800));
    // Acceleration rises linearly from 0 at 2.0 s to 10500 at 7.0 s, so at 4.5 s the base is 2.5 /
    // 5 × 10500 = 5250. The governor state oscillates 160 rpm around 10500 at 1.8 rad/s.
    const double base = sample.state == TimerState::acceleration ? (seconds - 2.0) / 5.0 * 10500.0
                                                                 : 10500.0 + 160.0 * std::sin(1.8 * seconds);
    // Noise is an integer in [-40, 40]; below zero the model reports 0.
    EXPECT_LE(std::abs(static_cast<double>(m) - std::max(base, 0.0)), 40.5);
    if (sample.state == TimerState::governor) {
      // Base 10500 ± 160 plus noise of ± 40 keeps m within 10300..10700. That gives a command from
      // 1280 to 1320.
      EXPECT_NEAR(static_cast<double>(sample.commandDshot), 1300.0, 30.0);
    }
  }
}

// A fresh simulator must reproduce the same sample stream tick for tick. Whatever varies must
// therefore restart identically with each new instance.
TEST(SimulatedTelemetrySourceTest, EveryNewSimulatorTellsTheSameStory) {
  SteppedSimulator first;
  SteppedSimulator second;
  first.start();
  second.start();
  const std::vector<Tick> a = runTicks(first, 90);
  const std::vector<Tick> b = runTicks(second, 90);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].sample, b[i].sample) << "tick " << i + 1;
  }
}

TEST(SimulatedTelemetrySourceTest, RestartResetsTicksAndCountersButContinuesTheNoise) {
  SteppedSimulator restarted;
  SteppedSimulator reference;
  reference.start();
  // Nineteen ticks cover the 10 ticks before the restart plus the 9 after it. All nineteen stay in
  // the safe state, which ends after tick 19.
  const std::vector<Tick> straight = runTicks(reference, 19);

  restarted.start();
  runTicks(restarted, 10);
  restarted.stop();
  EXPECT_FALSE(restarted.isRunning());
  StreamRecorder recorder(restarted);
  restarted.start();
  restarted.ticks(9);

  // The recorder connects after stop() and before the second start(), so it must see the
  // announcements repeated on restart.
  EXPECT_EQ(recorder.kinds().substr(0, 22), "identity configuration");
  const std::vector<Tick> after = ticksOf(recorder);
  ASSERT_EQ(after.size(), 9U);
  EXPECT_EQ(after[0].sample.sequence, 1);
  EXPECT_EQ(after[0].sample.elapsed, std::chrono::milliseconds(100));
  // All in the safe state, where only the random draws decide the values: tick i after the
  // restart draws what tick 10 + i of a fresh simulator draws.
  for (std::size_t i = 0; i < after.size(); ++i) {
    const TelemetrySample& expected = straight[10 + i].sample;
    EXPECT_EQ(after[i].sample.measuredRpm, expected.measuredRpm) << "tick " << i + 1;
    // The counters restart from zero, so the absolute values differ from the reference. Instead,
    // the test compares whether the valid-frame count grew on this tick, which depends only on the
    // continuing draws. On the first tick after the restart the previous value is 0.
    const bool grewValid =
        after[i].sample.telemetryValidFrames > (i == 0 ? 0 : after[i - 1].sample.telemetryValidFrames);
    const bool expectedValid = expected.telemetryValidFrames > straight[9 + i].sample.telemetryValidFrames;
    EXPECT_EQ(grewValid, expectedValid) << "tick " << i + 1;
    EXPECT_EQ(
        after[i].sample.telemetryValidFrames + after[i].sample.telemetryCrcErrors + after[i].sample.telemetryNoResponse,
        static_cast<std::int64_t>(i + 1));
  }
}

TEST(SimulatedTelemetrySourceTest, ASecondStartWhileRunningChangesNothing) {
  SteppedSimulator simulator;
  StreamRecorder recorder(simulator);
  simulator.start();
  simulator.ticks(3);
  // A second start() while running must neither re-announce nor reset: the sequence continues to
  // 4.
  simulator.start();
  simulator.ticks(1);

  EXPECT_EQ(recorder.count<DeviceIdentity>(), 1U);
  EXPECT_EQ(recorder.count<FlightConfiguration>(), 1U);
  const TelemetrySample last = recorder.all<TelemetrySample>().back();
  EXPECT_EQ(last.sequence, 4);
  EXPECT_EQ(last.telemetryValidFrames + last.telemetryCrcErrors + last.telemetryNoResponse, 4);
}

TEST(SimulatedTelemetrySourceTest, TheTimerDrivesTheTicksUntilStop) {
  // Uses the plain source, so its own timer produces the ticks. waitForCount spins the event loop
  // until two samples arrive.
  SimulatedTelemetrySource simulator;
  StreamRecorder recorder(simulator);
  simulator.start();
  ASSERT_TRUE(recorder.waitForCount<TelemetrySample>(2));
  EXPECT_EQ(recorder.all<TelemetrySample>()[1].sequence, 2);
  simulator.stop();
  EXPECT_FALSE(simulator.isRunning());
  simulator.stop();  // harmless when stopped
  EXPECT_FALSE(simulator.isRunning());
}

TEST(SimulatedTelemetrySourceTest, NothingIsEmittedAfterDispose) {
  SteppedSimulator simulator;
  StreamRecorder recorder(simulator);
  simulator.start();
  // After dispose, neither tick() nor a fresh start() may emit anything. Only the announcements
  // from the first start() remain.
  simulator.dispose();
  EXPECT_FALSE(simulator.isRunning());
  simulator.ticks(1);
  simulator.start();
  StreamRecorder::deliverQueued();
  EXPECT_EQ(recorder.kinds(), "identity configuration");
  EXPECT_FALSE(simulator.isRunning());
}

}  // namespace
}  // namespace vorq
