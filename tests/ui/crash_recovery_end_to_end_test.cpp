// The real vorq-telemetry in a virtual X display, killed while it records: started again, it
// offers the recording back, and the user saves it as a valid file. The steps are in
// end_to_end/crash_recovery_session.sh.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "dashboard/vorq_file_loading.h"
#include "x_display_run.h"

namespace vorq::testing {
namespace {

TEST(CrashRecoveryEndToEndTest, ARecordingKilledMidFlightIsRecoveredAndSavedAsAValidFile) {
  if (const std::optional<QString> tool = missingXTool()) {
    GTEST_SKIP() << tool->toStdString() << " is not installed (scripts/setup installs it)";
  }
  QTemporaryDir folder;
  const QString output = folder.filePath(QStringLiteral("vuelo recuperado.vorq"));
  const XDisplayRun run =
      runInXDisplay({QStringLiteral(VORQ_CRASH_RECOVERY_SCRIPT), QStringLiteral(VORQ_TELEMETRY_PATH), output}, 180'000);
  const QString& log = run.output;
  ASSERT_TRUE(run.finished) << log.toStdString();
  EXPECT_EQ(run.exitCode, 0) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("killed while recording"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("saved, journals left: 0"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("closed with status 0"))) << log.toStdString();

  const VorqFileLoadResult saved = loadVorqFile(output);
  ASSERT_TRUE(saved.file.has_value()) << saved.failureNotice.toStdString() << "\n" << log.toStdString();
  ASSERT_EQ(saved.file->sessions.size(), 1U);
  // The journal held a few kilobytes of samples: a few seconds at the simulator's 10 Hz.
  EXPECT_GE(saved.file->sessions[0].samples.size(), 10U);
}

}  // namespace
}  // namespace vorq::testing
