// The real vorq-telemetry in a virtual X display with recordings made by `vorq record`: the
// folder is added to the library from the command line, the window's "Biblioteca de vuelos..."
// indexes it in the background, and Return on the table opens the flight it starts on. The main
// window must then show that flight's RPM chart, which a probe recognises by the target curve's
// colour. The steps are in end_to_end/desktop_session.sh.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "x_display_run.h"

namespace vorq::testing {
namespace {

// The chart's target RPM curve.
const QString kTargetCurveColour = QStringLiteral("FFAB40");

TEST(LibraryEndToEndTest, RecordedFlightsAreIndexedAndOneOpensFromTheTable) {
  if (const std::optional<QString> tool = missingXTool()) {
    GTEST_SKIP() << tool->toStdString() << " is not installed (scripts/setup installs it)";
  }
  const XDisplayRun run =
      runInXDisplay({QStringLiteral(VORQ_DESKTOP_SESSION_SCRIPT), QStringLiteral("open-from-library"),
                     QStringLiteral(VORQ_TELEMETRY_PATH), QStringLiteral(VORQ_WINDOW_PROBE_PATH), kTargetCurveColour,
                     QStringLiteral(VORQ_CLI_PATH)});
  const QString& output = run.output;
  ASSERT_TRUE(run.finished) << output.toStdString();
  EXPECT_EQ(run.exitCode, 0) << output.toStdString();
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
}  // namespace vorq::testing
