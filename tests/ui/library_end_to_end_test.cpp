// The real vorq-telemetry in a virtual X display with recordings made by `vorq record`: the
// folder is added to the library from the command line, the window's "Biblioteca de vuelos..."
// indexes it in the background, and Return on the table opens the flight it starts on. The main
// window must then show that flight's RPM chart, which a probe recognises by the target curve's
// colour. The steps are in end_to_end/desktop_session.sh.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace vorq {
namespace {

// The chart's target RPM curve.
const QString kTargetCurveColour = QStringLiteral("FFAB40");

TEST(LibraryEndToEndTest, RecordedFlightsAreIndexedAndOneOpensFromTheTable) {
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
                 QStringLiteral(VORQ_DESKTOP_SESSION_SCRIPT), QStringLiteral("open-from-library"),
                 QStringLiteral(VORQ_TELEMETRY_PATH), QStringLiteral(VORQ_WINDOW_PROBE_PATH), kTargetCurveColour,
                 QStringLiteral(VORQ_CLI_PATH)});
  ASSERT_TRUE(session.waitForStarted(10'000));
  const bool finished = session.waitForFinished(120'000);
  if (!finished) session.kill();
  const QString output = QString::fromUtf8(session.readAll());
  ASSERT_TRUE(finished) << output.toStdString();
  EXPECT_EQ(session.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("recorded 2 flights"))) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("library shown"))) << output.toStdString();

  // Without a flight open the window draws only the legend's short mark in that colour; an
  // opened flight's target curve spans the chart.
  const QRegularExpressionMatch count =
      QRegularExpression(QStringLiteral("pixels %1: (\\d+)").arg(kTargetCurveColour)).match(output);
  ASSERT_TRUE(count.hasMatch()) << output.toStdString();
  RecordProperty("targetCurvePixels", count.captured(1).toInt());
  EXPECT_GT(count.captured(1).toLong(), 700) << output.toStdString();
}

}  // namespace
}  // namespace vorq
