// When the live session keeps, keeps writing and deletes the recovery journal of a recording.
#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

#include "dashboard/dashboard_fixture.h"
#include "recovery/recovery_folder.h"
#include "recovery/recovery_journal_reader.h"
#include "support/small_disk.h"

namespace vorq::testing {
namespace {

// Journals go to subfolder "r" of a fresh temporary directory, set before anything is recorded.
class RecoveryJournalRulesTest : public DashboardTest {
 public:
  RecoveryJournalRulesTest() { dashboard->live().keepRecoveryJournalsIn(recoveryFolder()); }

  std::filesystem::path recoveryFolder() const { return std::filesystem::path(_folder.path().toStdString()) / "r"; }
  std::vector<std::filesystem::path> journals() const { return recoveryJournals(recoveryFolder()); }

  // A journal is deleted by the writer's own thread, a moment after it is let go.
  bool journalsGone() const {
    // Polls for up to 5 s because deletion happens on the writer's thread; on timeout it returns
    // false and the caller's EXPECT fails.
    return QTest::qWaitFor([this] { return journals().empty(); }, 5000);
  }

  // Samples the journal holds once the writer has caught up (the caller checks the count).
  std::size_t journaledSamples() const {
    std::size_t count = 0;
    // The wait result is ignored: on timeout the last count read is returned, and the caller's
    // comparison reports the mismatch. The count is 0 unless exactly one journal exists.
    [[maybe_unused]] const bool caughtUp = QTest::qWaitFor(
        [&] {
          const auto found = journals();
          try {
            count = found.size() == 1 ? readRecoveryJournal(found[0]).samples.size() : 0;
          } catch (const RecoveryJournalError&) {
            count = 0;  // created, its first line not written yet
          }
          return count == dashboard->live().sessionSamples().size();
        },
        5000);
    return count;
  }

  // The first sample goes through startRecording at 5000 ms, then count−1 governor samples follow
  // 100 ms apart. For example, record(4) gives device times 5000, 5100, 5200 and 5300 ms.
  void record(std::int64_t count) {
    startRecording(5000ms);
    for (std::int64_t i = 1; i < count; ++i) {
      source().sendSample(sampleAt(5000ms + std::chrono::milliseconds(100 * i), TimerState::governor, 10400));
    }
    deliver();
  }

  void save() {
    dashboard->exportSession();
    ASSERT_FALSE(host.saveRequests.empty());
    // Answers the save dialog with vuelo.vorq in the temporary folder, then waits up to 20 s for
    // the background save to finish.
    host.saveRequests.back().answer(_folder.filePath(QStringLiteral("vuelo.vorq")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !dashboard->live().isSaving(); }, 20000));
  }

  QTemporaryDir _folder;
};

TEST_F(RecoveryJournalRulesTest, ARecordingIsJournaledSampleBySample) {
  record(6);
  EXPECT_TRUE(dashboard->live().hasUnsavedSamples());
  dashboard->stopSession();
  // Stopping keeps the journal, and all six samples reach it.
  EXPECT_EQ(journaledSamples(), 6U);
  const RecoveredSession journaled = readRecoveryJournal(journals().at(0));
  EXPECT_EQ(journaled.samples, dashboard->live().sessionSamples());
  EXPECT_EQ(journaled.identity, dashboard->live().identity());
  EXPECT_EQ(journaled.startedAtUtc, *dashboard->live().sessionStartedAtUtc());
}

TEST_F(RecoveryJournalRulesTest, SavingEverythingOfAStoppedRecordingDeletesItsJournal) {
  record(4);
  dashboard->stopSession();
  save();
  EXPECT_FALSE(dashboard->live().hasUnsavedSamples());
  EXPECT_TRUE(journalsGone());
}

TEST_F(RecoveryJournalRulesTest, ASaveDuringTheRecordingKeepsTheJournalForWhatFollows) {
  record(4);
  save();
  // 5400 ms follows the last sample of record(4), which was at 5300 ms.
  source().sendSample(sampleAt(5400ms, TimerState::governor, 10400));
  deliver();
  EXPECT_TRUE(dashboard->live().hasUnsavedSamples());
  dashboard->stopSession();
  EXPECT_EQ(journaledSamples(), 5U) << "the journal holds the whole recording, saved part included";

  // This second save covers the whole recording, so only now does the journal go.
  save();
  EXPECT_TRUE(journalsGone());
}

TEST_F(RecoveryJournalRulesTest, ClearingOrDiscardingDeletesTheJournal) {
  record(3);
  ASSERT_EQ(journals().size(), 1U);
  // Clearing deletes the journal while the session keeps recording, so the next sample starts a
  // new journal.
  dashboard->clearData();
  EXPECT_TRUE(journalsGone());

  source().sendSample(sampleAt(6000ms, TimerState::governor, 10400));
  deliver();
  EXPECT_EQ(journals().size(), 1U) << "the recording goes on, in a new journal";
  dashboard->live().discardRecording();
  EXPECT_TRUE(journalsGone());
}

TEST_F(RecoveryJournalRulesTest, ClosingRightAfterTheSaveLeavesNoJournal) {
  // What vorq record does: stop, save, end the process at once.
  record(4);
  dashboard->stopSession();
  // saveTo gives its result directly, with nullopt meaning saved, and dispose follows with no
  // wait, as a process that exits at once would.
  ASSERT_EQ(dashboard->live().saveTo(_folder.filePath(QStringLiteral("vuelo.vorq"))), std::nullopt);
  dashboard->dispose();
  EXPECT_TRUE(journals().empty()) << "the next start would offer the saved recording again";
}

TEST_F(RecoveryJournalRulesTest, ClosingKeepsAnUnsavedRecordingsJournalOnly) {
  record(3);
  // dispose keeps the journal of an unsaved recording, and destroying the controller afterwards
  // must not delete it either.
  dashboard->dispose();
  EXPECT_EQ(journals().size(), 1U);
  dashboard.reset();
  ASSERT_EQ(journals().size(), 1U);
  EXPECT_EQ(readRecoveryJournal(journals()[0]).samples.size(), 3U) << "closing writes what was still queued";
}

TEST_F(RecoveryJournalRulesTest, ARestoredRecordingSavesAndThenItsJournalGoes) {
  record(5);
  dashboard->stopSession();
  ASSERT_EQ(journaledSamples(), 5U);
  const std::filesystem::path journal = journals().at(0);
  const std::vector<TelemetrySample> recorded = dashboard->live().sessionSamples();

  // The station restarts: a fresh session restores the journal the first one left.
  dashboard = std::make_unique<TelemetryDashboard>(sources, clock, host);
  dashboard->initState();
  dashboard->live().keepRecoveryJournalsIn(recoveryFolder());
  dashboard->live().restoreRecovered(readRecoveryJournal(journal), journal);
  EXPECT_FALSE(dashboard->live().isSourceRunning());
  EXPECT_EQ(dashboard->live().sessionSamples(), recorded);
  EXPECT_TRUE(dashboard->live().hasUnsavedSamples());
  ASSERT_EQ(journals().size(), 1U) << "the journal stays until the recording is saved";

  save();
  EXPECT_TRUE(journalsGone());
}

TEST_F(RecoveryJournalRulesTest, AJournalThatCannotBeCreatedIsSaidOnceAndTheRecordingGoesOn) {
  // A plain file at the folder's path makes creating the recovery folder fail.
  std::ofstream(recoveryFolder()) << "un archivo donde iría la carpeta";
  record(4);
  ASSERT_EQ(host.notices.size(), 1U);
  EXPECT_TRUE(host.notices[0].text.startsWith("No se pudo crear la carpeta de recuperación "));
  EXPECT_TRUE(host.notices[0].text.endsWith("La grabación sigue en memoria: guárdala antes de cerrar."));
  EXPECT_EQ(dashboard->live().sessionSamples().size(), 4U);
}

TEST_F(RecoveryJournalRulesTest, ADiskThatFailsTheJournalIsSaidOnceAndTheRecordingStillSaves) {
  struct Case {
    std::string name;
    bool readOnly;
    QString says;
  };
  const Case cases[] = {
      // The journal is created, then the disk fills up under it.
      {"disco lleno", false, QStringLiteral("No se pudo escribir el diario de recuperación ")},
      {"disco de solo lectura", true, QStringLiteral("No se pudo crear la carpeta de recuperación ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An 8 KiB disk fills quickly. Mounting it needs root, so the test skips when it is
    // unavailable.
    SmallDisk disk(8 * 1024);
    if (!disk.available()) {
      GTEST_SKIP() << "montar un disco pequeño requiere ser root";
    }
    if (c.readOnly) {
      ASSERT_TRUE(disk.makeReadOnly());
    }
    // Each case gets a fresh controller and cleared notices, so "said once" holds per case.
    host.notices.clear();
    dashboard = std::make_unique<TelemetryDashboard>(sources, clock, host);
    dashboard->initState();
    dashboard->live().keepRecoveryJournalsIn(disk.path() / "r");

    // Bursts of samples, far more than 8 KiB of journal, with time for the writer to reach the
    // disk between them, until the station says something, and a few more after that.
    record(1);
    std::int64_t sent = 1;
    // Sends bursts of 50 samples, 100 ms apart, until a notice appears, then keeps going until
    // `after` reaches 3, capped near 4000 samples. For example, if the first notice shows after
    // burst 10, `after` reaches 3 after burst 12, so sent = 1 + 12·50 = 601.
    for (int after = 0; after < 3 && sent < 4000; after += host.notices.empty() ? 0 : 1) {
      for (int i = 0; i < 50; ++i, ++sent) {
        source().sendSample(sampleAt(5000ms + std::chrono::milliseconds(100 * sent), TimerState::governor, 10400));
      }
      deliver();
      QTest::qWait(100);
    }
    ASSERT_EQ(host.notices.size(), 1U) << "said once";
    EXPECT_TRUE(host.notices[0].text.startsWith(c.says)) << host.notices[0].text.toStdString();
    EXPECT_TRUE(
        host.notices[0].text.endsWith(QStringLiteral("La grabación sigue en memoria: guárdala antes de cerrar.")));
    // Every sent sample stays in memory even though the journal failed.
    EXPECT_EQ(dashboard->live().sessionSamples().size(), static_cast<std::size_t>(sent));

    // The file the user saves elsewhere holds everything.
    ASSERT_EQ(dashboard->live().saveTo(_folder.filePath(QStringLiteral("vuelo.vorq"))), std::nullopt);
    EXPECT_FALSE(dashboard->live().hasUnsavedSamples());
  }
}

}  // namespace
}  // namespace vorq::testing
