// The real vorq-telemetry in a virtual X display, killed while it records: started again, it
// offers the recording back, and the user saves it as a valid file. The steps are in
// end_to_end/crash_recovery_session.sh.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "dashboard/vorq_file_loading.h"

namespace vorq {
namespace {

TEST(CrashRecoveryEndToEndTest, ARecordingKilledMidFlightIsRecoveredAndSavedAsAValidFile) {
  for (const char* tool : {"xvfb-run", "xdotool", "xwininfo"}) {
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
      GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
    }
  }
  QTemporaryDir folder;
  const QString output = folder.filePath(QStringLiteral("vuelo recuperado.vorq"));
  QProcess session;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // This test program draws offscreen; the program under test must use the X display.
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  session.setProcessEnvironment(environment);
  session.setProcessChannelMode(QProcess::MergedChannels);
  session.start(QStringLiteral("xvfb-run"),
                {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1600x1000x24"),
                 QStringLiteral(VORQ_CRASH_RECOVERY_SCRIPT), QStringLiteral(VORQ_TELEMETRY_PATH), output});
  ASSERT_TRUE(session.waitForStarted(10'000));
  const bool finished = session.waitForFinished(180'000);
  const QString log = QString::fromUtf8(session.readAll());
  if (!finished) session.kill();
  ASSERT_TRUE(finished) << log.toStdString();
  EXPECT_EQ(session.exitCode(), 0) << log.toStdString();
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
}  // namespace vorq
