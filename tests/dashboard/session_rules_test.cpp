/*
 * Checks the dashboard's live-session rules by driving a fake telemetry source through the
 * DashboardTest fixture. Each test queues identity, governor, optical, configuration or sample
 * events with source(), hands them to the dashboard with deliver(), then reads dashboard->live().
 * A parameterised suite fixes what each of four session states (idle, armed and waiting,
 * recording, stopped) keeps. The other tests cover arming, device clock restarts, merging reports
 * into samples, the 300-sample live window, clearing, stopping, notices, announcements and
 * disposal. Sent events take effect only at deliver(), so the order of sends, deliver() and
 * dashboard calls is part of each test.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include <functional>

#include "container/vorq_telemetry_exporter.h"
#include "container/vorq_telemetry_reader.h"
#include "dashboard/dashboard_fixture.h"

namespace vorq::testing {
namespace {

// --- the four session states and what each one takes ---

struct SessionStateCase {
  // Becomes the suffix of the generated test name through the naming lambda of the instantiation.
  const char* name;
  // Drives a fresh fixture into the state under test before any event is sent.
  std::function<void(DashboardTest&)> reach;
  // Expected sessionArmed() and sessionStarted(), asserted first so that a broken setup stops the
  // case before the event checks.
  bool armed;
  bool started;
  // Whether a governor report sent in this state is then held as live().governor().
  bool keepsGovernor;
  // Whether a safe-state sample, and then a governor-state sample, each add exactly one session
  // sample.
  bool takesSafeSample;
  bool takesRunningSample;
};

// Combines the dashboard fixture with gtest's parameter access so each SessionStateCase runs on
// its own fresh dashboard.
class SessionStateTest : public DashboardTest, public ::testing::WithParamInterface<SessionStateCase> {};

TEST_P(SessionStateTest, TakesExactlyWhatTheStateAllows) {
  const SessionStateCase& state = GetParam();
  state.reach(*this);
  ASSERT_EQ(dashboard->live().sessionArmed(), state.armed);
  ASSERT_EQ(dashboard->live().sessionStarted(), state.started);
  // Counts are taken relative to this, because startRecording() already leaves one sample in the
  // session, as StoppingTheSourceKeepsTheRecordingUntilTheNextStart shows.
  const std::size_t before = dashboard->live().sessionSamples().size();

  source().sendGovernor(governorAt(9000ms, -25));
  deliver();
  EXPECT_EQ(dashboard->live().governor().has_value(), state.keepsGovernor);

  // A safe sample is taken only once recording has begun; while merely armed it is dropped.
  source().sendSample(sampleAt(9000ms, TimerState::safe));
  deliver();
  const std::size_t afterSafe = dashboard->live().sessionSamples().size();
  EXPECT_EQ(afterSafe - before, state.takesSafeSample ? 1u : 0u);

  // A governor-state sample leaves safe, so in the armed-waiting state it is the one that starts
  // the recording and is taken.
  source().sendSample(sampleAt(9100ms, TimerState::governor, 10400));
  deliver();
  EXPECT_EQ(dashboard->live().sessionSamples().size() - afterSafe, state.takesRunningSample ? 1u : 0u);
  // With only a few samples in play, far below the 300-sample window, the live window must match
  // the session in every state.
  EXPECT_EQ(dashboard->live().liveSamples().size(), dashboard->live().sessionSamples().size());
  // latestSample() exists exactly when the session holds at least one sample, including in the
  // stopped state.
  EXPECT_EQ(dashboard->live().latestSample().has_value(), !dashboard->live().sessionSamples().empty());
}

// In armedWaiting the running sample is taken but the governor report is not, because that report
// came before recording began. In stopped, sessionStarted stays true while nothing new is taken.
INSTANTIATE_TEST_SUITE_P(
    States, SessionStateTest,
    ::testing::Values(
        SessionStateCase{"idle", [](DashboardTest& test) { test.connectV4Timer(); }, false, false, false, false, false},
        SessionStateCase{"armedWaiting",
                         [](DashboardTest& test) {
                           // Arms without sending any sample, so the session stays waiting.
                           test.connectV4Timer();
                           test.dashboard->startSession();
                         },
                         true, false, false, false, true},
        SessionStateCase{"recording", [](DashboardTest& test) { test.startRecording(); }, true, true, true, true, true},
        SessionStateCase{"stopped",
                         [](DashboardTest& test) {
                           // Stops after a real recording, which leaves sessionStarted true but
                           // sessionArmed false.
                           test.startRecording();
                           test.dashboard->stopSession();
                         },
                         false, true, false, false, false}),
    [](const ::testing::TestParamInfo<SessionStateCase>& testInfo) { return testInfo.param.name; });

// --- transitions ---

TEST_F(DashboardTest, RecordingBeginsWithTheFirstSampleThatLeavesSafe) {
  connectV4Timer();
  dashboard->startSession();
  source().sendSample(sampleAt(1000ms, TimerState::safe));
  source().sendSample(sampleAt(1100ms, TimerState::safe));
  deliver();
  EXPECT_FALSE(dashboard->live().sessionStarted());
  EXPECT_FALSE(dashboard->live().latestSample().has_value());

  // Taken before advancing the fake clock. The expected start time is the clock at delivery of the
  // first non-safe sample (armedAt + 2500ms), not the moment of arming.
  const UtcTime armedAt = clock.utc;
  clock.advance(2500ms);
  // This device time, 1200ms, becomes the origin. Elapsed is device time minus origin: 1200 gives
  // 0 and 1300 gives 100ms.
  source().sendSample(sampleAt(1200ms, TimerState::acceleration, 300));
  source().sendSample(sampleAt(1300ms, TimerState::safe));  // the cycle ended: still recorded
  deliver();

  EXPECT_TRUE(dashboard->live().sessionStarted());
  EXPECT_EQ(dashboard->live().sessionOrigin(), std::chrono::microseconds(1200ms));
  EXPECT_EQ(dashboard->live().sessionStartedAtUtc(), armedAt + 2500ms);
  ASSERT_EQ(dashboard->live().sessionSamples().size(), 2u);
  EXPECT_EQ(dashboard->live().sessionSamples()[0].elapsed, 0ms);
  EXPECT_EQ(dashboard->live().sessionSamples()[0].measuredRpm, 300);
  EXPECT_EQ(dashboard->live().sessionSamples()[1].elapsed, 100ms);
  EXPECT_EQ(dashboard->live().latestSample(), dashboard->live().sessionSamples().back());
}

TEST_F(DashboardTest, ADeviceClockRestartContinuesTheTimelineSoTheFileOpensAgain) {
  // The recording's origin is device time 5000ms, so 5100 and 5200 give elapsed 100 and 200.
  startRecording(5000ms);
  for (const auto deviceTime : {5100ms, 5200ms, 100ms, 200ms, 300ms}) {  // rebooted after 5200
    source().sendSample(sampleAt(deviceTime, TimerState::acceleration));
  }
  deliver();

  std::vector<std::chrono::microseconds> times;
  for (const TelemetrySample& sample : dashboard->live().sessionSamples()) {
    times.push_back(sample.elapsed);
  }
  // After the device time falls from 5200 to 100, the first sample repeats the last elapsed value
  // (200ms). Later samples add their device-time step: 200 gives 300ms and 300 gives 400ms. The
  // timeline never goes backwards.
  const std::vector<std::chrono::microseconds> expected{0ms, 100ms, 200ms, 200ms, 300ms, 400ms};
  EXPECT_EQ(times, expected);

  // Encodes only the session samples, with no configuration or identity, under the "simulator"
  // source label.
  const std::vector<std::uint8_t> bytes = VorqTelemetryExporter::encode(
      std::nullopt, std::nullopt, dashboard->live().sessionSamples(), std::nullopt, "simulator", clock.utc);
  // All six samples come back from decoding, including the repeated 200ms one.
  EXPECT_EQ(VorqTelemetryReader::decode(bytes, "reboot.vorq").sessions.at(0).samples.size(), 6u);
}

struct StartPreconditionCase {
  const char* name;
  // When true, toggleSource() starts the source first; identity is sent before arming, with
  // nullopt meaning none is sent.
  bool running;
  std::optional<DeviceIdentity> identity;
};

class StartSessionPreconditionTest : public DashboardTest,
                                     public ::testing::WithParamInterface<StartPreconditionCase> {};

TEST_P(StartSessionPreconditionTest, DoesNothingWithoutARunningV4Timer) {
  const StartPreconditionCase& test = GetParam();
  if (test.running) {
    dashboard->toggleSource();
  }
  if (test.identity) {
    source().sendIdentity(*test.identity);
    deliver();
  }
  // Arming must fail silently: not armed, no timer pending on the fake clock, and no change
  // announced.
  const int changesBefore = changes;
  dashboard->startSession();
  EXPECT_FALSE(dashboard->live().sessionArmed());
  EXPECT_EQ(clock.pendingTimers(), 0u);
  EXPECT_EQ(changes, changesBefore);
}

// Differs from a V4 timer only in its advertised name, so the notV4 case shows that the name alone
// is enough to refuse arming.
DeviceIdentity otherDevice() {
  DeviceIdentity identity = v4Identity();
  identity.advertisedName = "Other_V4_123456";
  return identity;
}

INSTANTIATE_TEST_SUITE_P(Preconditions, StartSessionPreconditionTest,
                         ::testing::Values(StartPreconditionCase{"stoppedSource", false, v4Identity()},
                                           StartPreconditionCase{"noIdentity", true, std::nullopt},
                                           StartPreconditionCase{"notV4", true, otherDevice()}),
                         [](const ::testing::TestParamInfo<StartPreconditionCase>& testInfo) {
                           return testInfo.param.name;
                         });

// Starts and also receives a governor report, so the test can show that re-arming drops every part
// of the old recording.
TEST_F(DashboardTest, ArmingAgainDuringARecordingStartsAFreshOne) {
  startRecording();
  source().sendGovernor(governorAt(5000ms, 10));
  deliver();
  ASSERT_TRUE(dashboard->live().governor().has_value());

  // Re-arming empties the samples, live window, latest sample, governor, origin and start time,
  // but the identity of the connected device stays.
  dashboard->startSession();

  EXPECT_TRUE(dashboard->live().sessionArmed());
  EXPECT_FALSE(dashboard->live().sessionStarted());
  EXPECT_TRUE(dashboard->live().sessionSamples().empty());
  EXPECT_TRUE(dashboard->live().liveSamples().empty());
  EXPECT_FALSE(dashboard->live().latestSample().has_value());
  EXPECT_FALSE(dashboard->live().governor().has_value());
  EXPECT_FALSE(dashboard->live().sessionOrigin().has_value());
  EXPECT_FALSE(dashboard->live().sessionStartedAtUtc().has_value());
  EXPECT_TRUE(dashboard->live().identity().has_value());
}

// --- merging ---

TEST_F(DashboardTest, GovernorReportIsMergedOnlyWhenItPrecedesTheSampleOfItsTime) {
  startRecording(5000ms);
  // Optical and governor reports queued before the 5100ms sample are both merged into it. Its
  // elapsed is 5100 - 5000 = 100ms.
  source().sendOptical({.rawRpm = 7000, .filteredRpm = 6990, .pulses = 12});
  source().sendGovernor(governorAt(5100ms, -42));
  source().sendSample(sampleAt(5100ms, TimerState::acceleration, 7010));
  deliver();
  const TelemetrySample& merged = dashboard->live().sessionSamples().back();
  EXPECT_TRUE(merged.governorActive);
  EXPECT_EQ(merged.governorErrorRpm, -42);
  EXPECT_EQ(merged.opticalFilteredRpm, 6990);
  EXPECT_EQ(merged.elapsed, 100ms);

  // Sample first, then its report: the report comes too late for it and is too old for the next.
  source().sendSample(sampleAt(5200ms, TimerState::acceleration, 7100));
  // This report's time matches the 5200ms sample that was already recorded, and not the 5300ms one
  // after it, so neither sample gets it.
  source().sendGovernor(governorAt(5200ms, -77));
  source().sendSample(sampleAt(5300ms, TimerState::acceleration, 7200));
  deliver();
  const auto& samples = dashboard->live().sessionSamples();
  // Four samples: the one left by startRecording(), the merged one, and the two at 5200 and
  // 5300ms.
  ASSERT_EQ(samples.size(), 4u);
  EXPECT_FALSE(samples[2].governorActive);
  EXPECT_EQ(samples[2].governorErrorRpm, 0);
  EXPECT_FALSE(samples[3].governorActive);
  EXPECT_EQ(samples[3].governorErrorRpm, 0);
  // Even though no sample took the late report, it is still kept as the current governor report.
  EXPECT_EQ(dashboard->live().governor(), governorAt(5200ms, -77));
}

TEST_F(DashboardTest, GovernorReportFromBeforeTheRecordingIsNotKept) {
  connectV4Timer();
  dashboard->startSession();
  // This report has the same device time as the first recorded sample, but it is dropped because
  // it arrived before recording began.
  source().sendGovernor(governorAt(5000ms, -42));
  source().sendSample(sampleAt(5000ms, TimerState::acceleration, 100));
  deliver();
  ASSERT_EQ(dashboard->live().sessionSamples().size(), 1u);
  EXPECT_FALSE(dashboard->live().sessionSamples()[0].governorActive);
  EXPECT_EQ(dashboard->live().sessionSamples()[0].governorErrorRpm, 0);
}

TEST_F(DashboardTest, LiveWindowKeepsTheLatest300WhileTheSessionKeepsEverything) {
  // With origin 0ms, sample i arrives at 100·i ms, so the 300 sent samples plus the one from
  // startRecording() make 301.
  startRecording(0ms);
  for (int i = 1; i <= 300; ++i) {
    source().sendSample(sampleAt(std::chrono::milliseconds(100 * i), TimerState::governor, i));
  }
  deliver();
  ASSERT_EQ(dashboard->live().sessionSamples().size(), 301u);
  ASSERT_EQ(dashboard->live().liveSamples().size(), 300u);
  // The window drops the oldest sample (elapsed 0ms) and keeps 100ms through 300·100 = 30000ms,
  // while the session keeps all 301.
  EXPECT_EQ(dashboard->live().liveSamples().front().elapsed, 100ms);
  EXPECT_EQ(dashboard->live().liveSamples().back().elapsed, 30000ms);
  EXPECT_EQ(dashboard->live().sessionSamples().front().elapsed, 0ms);
}

// --- clearing, stopping the source ---

TEST_F(DashboardTest, ClearDuringARecordingStartsAFreshTimeline) {
  startRecording(5000ms);
  source().sendSample(sampleAt(5100ms, TimerState::acceleration));
  deliver();
  // Advances the clock so the restarted timeline's start time differs from the first one.
  clock.advance(3s);

  // Clearing empties the data but leaves the session armed and started, and it reports a single
  // 4000ms notice.
  dashboard->clearData();

  EXPECT_TRUE(dashboard->live().sessionSamples().empty());
  EXPECT_TRUE(dashboard->live().liveSamples().empty());
  EXPECT_FALSE(dashboard->live().latestSample().has_value());
  EXPECT_TRUE(dashboard->live().sessionArmed());
  EXPECT_TRUE(dashboard->live().sessionStarted());
  ASSERT_EQ(host.notices.size(), 1u);
  EXPECT_EQ(host.notices[0].text, "Gráfica y datos de sesión eliminados");
  EXPECT_EQ(host.notices[0].duration, std::chrono::milliseconds(4000));

  // Because recording has already begun, even a safe sample is taken. It becomes the new origin at
  // elapsed 0, and the start time is reset to the clock at that moment.
  source().sendSample(sampleAt(8000ms, TimerState::safe));
  deliver();
  ASSERT_EQ(dashboard->live().sessionSamples().size(), 1u);
  EXPECT_EQ(dashboard->live().sessionSamples()[0].elapsed, 0ms);
  EXPECT_EQ(dashboard->live().sessionStartedAtUtc(), clock.utc);
}

TEST_F(DashboardTest, StoppingTheSourceKeepsTheRecordingUntilTheNextStart) {
  startRecording();
  const UtcTime startedAt = *dashboard->live().sessionStartedAtUtc();

  // Stopping disarms and forgets the identity and live window, but keeps the session samples and
  // start time so they can still be saved. No timer is left pending.
  dashboard->toggleSource();

  EXPECT_FALSE(dashboard->live().isSourceRunning());
  EXPECT_FALSE(dashboard->live().sessionArmed());
  EXPECT_FALSE(dashboard->live().sessionStarted());
  EXPECT_FALSE(dashboard->live().identity().has_value());
  EXPECT_TRUE(dashboard->live().liveSamples().empty());
  EXPECT_EQ(dashboard->live().sessionSamples().size(), 1u);
  EXPECT_EQ(dashboard->live().sessionStartedAtUtc(), startedAt);
  EXPECT_EQ(clock.pendingTimers(), 0u);

  // Starting the source again is what discards the kept recording.
  dashboard->toggleSource();
  EXPECT_TRUE(dashboard->live().isSourceRunning());
  EXPECT_TRUE(dashboard->live().sessionSamples().empty());
}

TEST_F(DashboardTest, SourceErrorsBecomeNoticesAndRecordingGoesOn) {
  startRecording(5000ms);
  // The error becomes a failure notice with the telemetry-error prefix. The sample after it is
  // still recorded, giving the one from startRecording() plus this one.
  source().sendError("Puerto desconectado");
  source().sendSample(sampleAt(5100ms, TimerState::acceleration));
  deliver();
  ASSERT_EQ(host.notices.size(), 1u);
  EXPECT_EQ(host.notices[0].text, "Error de telemetría: Puerto desconectado");
  EXPECT_EQ(host.notices[0].kind, DashboardNotice::Kind::failure);
  EXPECT_EQ(dashboard->live().sessionSamples().size(), 2u);
}

TEST_F(DashboardTest, EveryStateChangeIsAnnounced) {
  connectV4Timer();
  int before = changes;
  // Arming must announce at least once, since the exact count is not fixed here.
  dashboard->startSession();
  EXPECT_GT(changes, before);
  before = changes;
  // The first non-safe sample starts the recording and is announced exactly once.
  source().sendSample(sampleAt(5000ms, TimerState::acceleration));
  deliver();
  EXPECT_EQ(changes, before + 1);
  before = changes;
  // A taken sample, an optical report and a configuration report each give exactly one
  // announcement, three in all.
  source().sendSample(sampleAt(5100ms, TimerState::safe));  // recording has begun: taken
  source().sendOptical({.rawRpm = 1});
  source().sendConfiguration({});
  deliver();
  EXPECT_EQ(changes, before + 3);
}

// The live chart redraws on these two alone, so each must come exactly when its samples change.
TEST_F(DashboardTest, AppendedAndClearedSamplesAreAnnouncedApart) {
  connectV4Timer();
  // Spies on the two signals the chart listens to, so the count of each emission can be checked.
  QSignalSpy appended(&dashboard->live(), &LiveSession::samplesAppended);
  QSignalSpy cleared(&dashboard->live(), &LiveSession::samplesCleared);
  dashboard->startSession();
  // Arming empties the session, which emits samplesCleared once.
  EXPECT_EQ(cleared.count(), 1);
  source().sendSample(sampleAt(5000ms, TimerState::safe));  // not recorded
  source().sendSample(sampleAt(5100ms, TimerState::acceleration));
  source().sendSample(sampleAt(5200ms, TimerState::acceleration));
  source().sendOptical({.rawRpm = 1});
  deliver();
  // One emission per recorded sample. The dropped safe sample and the optical report add none.
  EXPECT_EQ(appended.count(), 2);
  // Clearing emits samplesCleared only, never samplesAppended.
  dashboard->clearData();
  EXPECT_EQ(cleared.count(), 2);
  EXPECT_EQ(appended.count(), 2);
}

// --- workspace and audience ---

TEST_F(DashboardTest, WorkspaceAndAudienceSwitchOnlyWhenTheyChange) {
  // Defaults are the live workspace and the basic audience. Setting either to its current value
  // must not announce a change.
  EXPECT_EQ(dashboard->workspaceMode(), WorkspaceMode::live);
  EXPECT_EQ(dashboard->audienceMode(), AudienceMode::basic);
  int before = changes;
  dashboard->showLiveTelemetry();
  dashboard->setAudienceMode(AudienceMode::basic);
  EXPECT_EQ(changes, before);

  // Each real switch is announced once, giving two in all.
  dashboard->showFlightViewer();
  dashboard->setAudienceMode(AudienceMode::development);
  EXPECT_EQ(dashboard->workspaceMode(), WorkspaceMode::viewer);
  EXPECT_EQ(dashboard->audienceMode(), AudienceMode::development);
  EXPECT_EQ(changes, before + 2);
}

// --- disposal ---

TEST_F(DashboardTest, NothingHappensAfterDispose) {
  connectV4Timer();
  dashboard->startSession();
  source().sendSample(sampleAt(5000ms, TimerState::acceleration));  // queued before dispose
  // Held before dispose so the released source can still be checked afterwards.
  FakeTelemetrySource& current = source();

  dashboard->dispose();
  // Delivering the event queued before dispose and running the clock 20s further must record
  // nothing and raise no question or notice.
  deliver();
  clock.advance(20s);

  EXPECT_TRUE(current.isDisposed());
  EXPECT_FALSE(current.isRunning());
  EXPECT_TRUE(dashboard->live().sessionSamples().empty());
  EXPECT_TRUE(host.questions.empty());
  EXPECT_TRUE(host.notices.empty());
}

}  // namespace
}  // namespace vorq::testing
