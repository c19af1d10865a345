// A replay played through the live session: shown as live telemetry, never recorded.
#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <filesystem>

#include "dashboard/dashboard_fixture.h"
#include "support/vorq_samples.h"

namespace vorq::testing {
namespace {

class ReplaySessionTest : public DashboardTest {
 public:
  ReplaySessionTest() {
    live().keepRecoveryJournalsIn(journalFolder());
    auto made = std::make_shared<ReplayRecording>();
    made->identity = v4Identity();
    made->configuration = FlightConfiguration{.flightDurationS = 60, .motorTargetRpm = 11500, .batteryCells = 6};
    // realisticSamples() start at 0 and are 100 ms apart, give or take the timer's milliseconds.
    made->samples = realisticSamples(400);
    recording = made;
  }

  LiveSession& live() { return dashboard->live(); }
  std::filesystem::path journalFolder() const { return std::filesystem::path(_folder.path().toStdString()); }
  bool folderEmpty() const { return std::filesystem::is_empty(journalFolder()); }

  // Plays until `moment` after the start of the replay, delivering what comes out.
  void playUntil(std::chrono::milliseconds moment) {
    clock.advance(moment - _played);
    _played = moment;
    deliver();
  }

  // The samples played by the time `moment` was reached.
  std::size_t playedBy(std::chrono::milliseconds moment) const {
    std::size_t count = 0;
    while (count < recording->samples.size() && recording->samples[count].elapsed <= moment) ++count;
    return count;
  }

  std::shared_ptr<const ReplayRecording> recording;

 private:
  QTemporaryDir _folder;
  std::chrono::milliseconds _played{0};
};

TEST_F(ReplaySessionTest, ReplayedSamplesAreShownAsRecordedAndNeverRecorded) {
  // An armed session waiting on a running source: the replay ends it, and with it the 15 s
  // question.
  connectV4Timer();
  dashboard->startSession();
  ASSERT_TRUE(live().sessionArmed());

  live().startReplay(recording, "vuelo.vorq");
  deliver();
  EXPECT_TRUE(live().isReplaying());
  EXPECT_FALSE(source().isRunning());
  EXPECT_EQ(live().identity(), recording->identity);
  EXPECT_EQ(live().configuration(), recording->configuration);

  playUntil(20s);
  const std::size_t played = playedBy(20s);
  ASSERT_GT(played, 190u);
  ASSERT_EQ(live().latestSample(), recording->samples[played - 1]);
  EXPECT_EQ(live().governor(), governorReportOf(recording->samples[played - 1]));
  EXPECT_EQ(live().liveSamples(),
            std::vector<TelemetrySample>(recording->samples.begin(),
                                         recording->samples.begin() + static_cast<std::ptrdiff_t>(played)));
  EXPECT_FALSE(live().sessionArmed());
  EXPECT_FALSE(live().sessionStarted());
  EXPECT_TRUE(live().sessionSamples().empty());
  EXPECT_TRUE(host.questions.empty()) << "no 15-second question during a replay";
  EXPECT_TRUE(folderEmpty()) << "no recovery journal for a replay";

  // Nothing arms, saves or switches source while the replay is shown.
  dashboard->startSession();
  dashboard->exportSession();
  dashboard->changeSource(SourceKind::wifi);
  EXPECT_FALSE(live().sessionArmed());
  EXPECT_TRUE(host.saveRequests.empty());
  EXPECT_EQ(live().sourceKind(), SourceKind::simulator);
  EXPECT_TRUE(live().isReplaying());
}

TEST_F(ReplaySessionTest, PausingHoldsTheCardsAndSeekingShowsTheSamplesBeforeThePosition) {
  live().startReplay(recording, "vuelo.vorq");
  playUntil(3s);
  live().pauseReplay();
  const std::optional<TelemetrySample> held = live().latestSample();
  playUntil(30s);
  EXPECT_EQ(live().latestSample(), held);
  EXPECT_TRUE(host.questions.empty());

  live().stepReplay();
  deliver();
  EXPECT_EQ(live().latestSample(), recording->samples[playedBy(3s)]);

  live().seekReplay(350);
  deliver();
  EXPECT_EQ(live().latestSample(), recording->samples[349]);
  ASSERT_EQ(live().liveSamples().size(), LiveSession::kLiveSampleLimit);
  EXPECT_EQ(live().liveSamples().front(), recording->samples[50]);
  EXPECT_EQ(live().liveSamples().back(), recording->samples[349]);

  live().resumeReplay();
  playUntil(60s);
  EXPECT_EQ(live().latestSample(), recording->samples.back());
  EXPECT_TRUE(live().replay()->isFinished());
}

TEST_F(ReplaySessionTest, ARecordingMadeBeforeTheReplayIsStillThereToSaveAfterIt) {
  startRecording();
  source().sendSample(sampleAt(5100ms, TimerState::governor, 10400));
  deliver();
  const std::vector<TelemetrySample> recorded = live().sessionSamples();
  ASSERT_EQ(recorded.size(), 2u);

  live().startReplay(recording, "vuelo.vorq");
  playUntil(5s);
  EXPECT_EQ(live().sessionSamples(), recorded);

  // The source button leaves the replay; the stopped source and its kind are back, and what
  // the replay had queued but not yet delivered goes with it.
  clock.advance(500ms);
  dashboard->toggleSource();
  deliver();
  EXPECT_FALSE(live().isReplaying());
  EXPECT_FALSE(live().latestSample().has_value());
  EXPECT_TRUE(live().liveSamples().empty());
  EXPECT_FALSE(live().identity().has_value());
  EXPECT_EQ(live().sessionSamples(), recorded);
  EXPECT_EQ(live().sourceKind(), SourceKind::simulator);

  dashboard->exportSession();
  EXPECT_EQ(host.saveRequests.size(), 1u);
}

}  // namespace
}  // namespace vorq::testing
