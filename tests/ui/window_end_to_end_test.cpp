// The real vorq-telemetry in a virtual X display: its window appears, it stays up, and "Salir"
// ends it cleanly. The steps are in end_to_end/desktop_session.sh, which runs inside the display.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

namespace vorq {
namespace {

TEST(WindowEndToEndTest, WindowAppearsStaysUpAndQuitsFromTheMenu) {
  for (const char* tool : {"xvfb-run", "xdotool", "xwininfo"}) {
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
      GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
    }
  }
  QProcess session;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // This test program draws offscreen; the program under test must use the X display.
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  session.setProcessEnvironment(environment);
  session.setProcessChannelMode(QProcess::MergedChannels);
  session.start(QStringLiteral("xvfb-run"),
                {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1600x1000x24"),
                 QStringLiteral(VORQ_DESKTOP_SESSION_SCRIPT), QStringLiteral("quit-from-menu"),
                 QStringLiteral(VORQ_TELEMETRY_PATH)});
  ASSERT_TRUE(session.waitForStarted(10'000));
  const bool finished = session.waitForFinished(120'000);
  const QString output = QString::fromUtf8(session.readAll());
  if (!finished) session.kill();
  ASSERT_TRUE(finished) << output.toStdString();
  EXPECT_EQ(session.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(session.exitCode(), 0) << output.toStdString();
  // A first run on a screen with room for it: the size that shows an opened flight whole.
  EXPECT_TRUE(output.contains(QStringLiteral("window shown: 1600 960"))) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("still running"))) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("closed with status 0"))) << output.toStdString();
  // Nothing failed at start-up: no diagnostic line.
  EXPECT_FALSE(output.contains(QStringLiteral("no se pudo iniciar"))) << output.toStdString();
}

}  // namespace
}  // namespace vorq
