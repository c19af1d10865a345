// No recording is lost without a word: the questions before an unsaved recording would go, and
// the offer, at start, of the recordings a crash left behind.
#include <QPushButton>
#include <QTemporaryDir>

#include "dashboard_window_fixture.h"
#include "recovery/recovery_folder.h"
#include "recovery/recovery_journal_reader.h"
#include "recovery/recovery_journal_writer.h"
#include "support/vorq_samples.h"
#include "ui/shell/recovery_offer.h"

namespace vorq::testing {
namespace {

using namespace std::chrono_literals;

// Adds to the dashboard fixture a scratch data folder and a helper that writes crash-recovery
// journals into it, as a run that ended without saving would leave them behind.
class UnsavedRecordingTest : public DashboardWindowTest {
 protected:
  // Converts the temporary folder's Qt path into a std::filesystem path for the recovery
  // functions.
  std::filesystem::path folder() const { return std::filesystem::path(_data.path().toStdString()); }

  // Journal names sort by start time, so each later call starts a minute after the one before.
  std::filesystem::path leaveJournal(std::size_t samples, const std::string& device) {
    // The first call starts on the hour and each later call one minute after the previous one.
    // Because journal names sort by start time, the last journal written is the newest.
    const UtcTime start = std::chrono::sys_days(std::chrono::year(2026) / 12 / 15) + 9h + _journalsLeft++ * 1min;
    const std::filesystem::path path = newRecoveryJournalPath(folder(), start);
    // The identity is set before any samples are appended. The writer is closed before the path is
    // returned, so nothing is still being written when the folder is read.
    RecoveryJournalWriter writer(path, start, "simulator", std::nullopt);
    DeviceIdentity identity = v4Identity();
    identity.advertisedName = device;
    writer.setIdentity(identity);
    for (const TelemetrySample& sample : realisticSamples(samples)) {
      writer.append(sample);
    }
    writer.close();
    return path;
  }

  // Removed with its contents when the fixture is destroyed, so no journals carry over between
  // tests.
  QTemporaryDir _data;
  // Counts the journals written so far. It only sets each start offset.
  int _journalsLeft = 0;
};

TEST_F(UnsavedRecordingTest, ClearingAnUnsavedRecordingAsksFirst) {
  // A single recorded sample is enough to make the session unsaved.
  recordOne(sampleIn(TimerState::governor, 1000ms));
  click("clear-data-button");
  ModalQuestion* question = openQuestion();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->windowTitle(), QStringLiteral("Hay una sesión grabada sin guardar"));
  answerQuestion("question-aside-button");  // "Cancelar"
  // Cancelling leaves the one sample in place.
  EXPECT_EQ(dashboard().live().sessionSamples().size(), 1U);

  click("clear-data-button");
  answerQuestion("question-plain-button");  // "Descartar"
  EXPECT_TRUE(dashboard().live().sessionSamples().empty());

  click("source-button");  // a disconnection loses nothing and asks nothing
  EXPECT_EQ(openQuestion(), nullptr);
}

TEST_F(UnsavedRecordingTest, ConnectingAgainAsksButASavedRecordingGoesWithoutAQuestion) {
  recordOne(sampleIn(TimerState::governor, 1000ms));
  click("source-button");
  click("source-button");
  // The first click stops the source and the second starts it again. Starting would empty the
  // recording, so a question opens, and cancelling leaves the source stopped.
  ASSERT_NE(openQuestion(), nullptr) << "connecting empties the recording";
  answerQuestion("question-aside-button");
  EXPECT_FALSE(dashboard().live().isSourceRunning());

  // The save must return false for the test to continue. After the save, the recording counts as
  // saved, so the next start proceeds without a question.
  ASSERT_FALSE(dashboard().live().saveTo(QString::fromStdString((folder() / "vuelo.vorq").string())));
  click("source-button");
  EXPECT_EQ(openQuestion(), nullptr);
  EXPECT_TRUE(dashboard().live().isSourceRunning());
}

TEST_F(UnsavedRecordingTest, ClosingWithAnUnsavedRecordingAsksAndLeavesOnlyWhenTold) {
  recordOne(sampleIn(TimerState::governor, 1000ms));
  // Closing with unsaved samples opens the question instead of closing at once.
  _window->close();
  ASSERT_NE(openQuestion(), nullptr);
  EXPECT_EQ(openQuestion()->plainButton()->text(), QStringLiteral("Salir sin guardar"));
  answerQuestion("question-aside-button");
  // The cancel answer keeps the window open and the recording intact.
  EXPECT_TRUE(_window->isVisible());

  _window->close();
  answerQuestion("question-plain-button");
  // The window may hide only after further event processing, hence the wait of up to 2 seconds.
  EXPECT_TRUE(QTest::qWaitFor([this] { return !_window->isVisible(); }, 2000));
}

TEST_F(UnsavedRecordingTest, TheSystemEndingTheProgramClosesWithoutAQuestion) {
  recordOne(sampleIn(TimerState::governor, 1000ms));
  // Hides the window directly, bypassing the unsaved-recording question.
  _window->closeWithoutQuestion();
  EXPECT_FALSE(_window->isVisible());
  EXPECT_EQ(openQuestion(), nullptr);
}

TEST_F(UnsavedRecordingTest, TheNewestRecordingLeftBehindIsRecoveredReadyToSave) {
  // The older journal holds 12 samples and the newest holds 30, so the restored count shows which
  // journal was used.
  leaveJournal(12, "KYR-V4 antiguo");
  const std::filesystem::path newest = leaveJournal(30, "KYR-V4 Ñandú");
  dashboard().showFlightViewer();
  // The offer is made while the viewer workspace is showing. Accepting it has to switch back to
  // the live workspace.
  offerUnsavedRecordings(_window.get(), dashboard(), folder());
  ModalQuestion* question = openQuestion();
  ASSERT_NE(question, nullptr);
  auto* label = question->findChild<QLabel*>(QStringLiteral("question-text"));
  // The whole list shows: the dialog is as tall as its wrapped text needs.
  EXPECT_GE(label->height(), label->heightForWidth(label->width()));
  const QString text = label->text();
  // Both journals are listed, with device name, duration and sample count, even though only the
  // newest is restored.
  EXPECT_TRUE(text.contains(QStringLiteral("KYR-V4 antiguo · 00:01.1 · 12 muestras"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("KYR-V4 Ñandú · 00:02.9 · 30 muestras"))) << text.toStdString();

  // The filled button accepts the recovery.
  answerQuestion("question-filled-button");
  EXPECT_EQ(dashboard().workspaceMode(), WorkspaceMode::live);
  EXPECT_EQ(dashboard().live().sessionSamples().size(), 30U);
  EXPECT_EQ(dashboard().live().identity()->advertisedName, "KYR-V4 Ñandú");
  EXPECT_TRUE(find("save-session-button")->isEnabled());
  // The journal stays on disk after recovery, since the restored recording is not yet saved.
  EXPECT_TRUE(std::filesystem::exists(newest)) << "kept until the recording is saved";
}

TEST_F(UnsavedRecordingTest, DiscardingAsksASecondTimeAndLaterKeepsEverything) {
  leaveJournal(5, "A");
  leaveJournal(5, "B");
  offerUnsavedRecordings(_window.get(), dashboard(), folder());
  // Answering later leaves both journals where they were.
  answerQuestion("question-aside-button");  // "Más tarde"
  EXPECT_EQ(recoveryJournals(folder()).size(), 2U);

  offerUnsavedRecordings(_window.get(), dashboard(), folder());
  answerQuestion("question-plain-button");  // "Descartar"
  // Discarding asks for confirmation, and until that is answered no journal is deleted.
  ASSERT_NE(openQuestion(), nullptr) << "a second question";
  EXPECT_EQ(recoveryJournals(folder()).size(), 2U);
  answerQuestion("question-filled-button");
  // Confirming deletes every journal, not only the newest.
  EXPECT_TRUE(recoveryJournals(folder()).empty());

  offerUnsavedRecordings(_window.get(), dashboard(), folder());
  // With the folder empty, the offer opens no dialog.
  EXPECT_EQ(openQuestion(), nullptr) << "nothing left, nothing asked";
}

}  // namespace
}  // namespace vorq::testing
