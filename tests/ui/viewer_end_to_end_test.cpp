// The real vorq-telemetry in a virtual X display, started the way a double-click on a recording
// starts it: with the file's path as its argument. The window must come up on the flight
// viewer with that flight's RPM chart, which a probe recognises by the target curve's colour
// (the same program started without a file draws no such curve). The steps are in
// end_to_end/desktop_session.sh.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "dashboard/whole_file.h"
#include "ui/recorded_vorq_files.h"
#include "x_display_run.h"

namespace vorq::testing {
namespace {

// The chart's target RPM curve.
const QString kTargetCurveColour = QStringLiteral("FFAB40");

struct SessionResult {
  QString output;
  long targetCurvePixels = -1;
};

SessionResult runSession(const QStringList& programArguments) {
  const XDisplayRun run = runInXDisplay(QStringList{QStringLiteral(VORQ_DESKTOP_SESSION_SCRIPT),
                                                    QStringLiteral("count-colour"), QStringLiteral(VORQ_TELEMETRY_PATH),
                                                    QStringLiteral(VORQ_WINDOW_PROBE_PATH), kTargetCurveColour} +
                                        programArguments);
  SessionResult result{.output = run.output};
  const QRegularExpressionMatch count =
      QRegularExpression(QStringLiteral("pixels %1: (\\d+)").arg(kTargetCurveColour)).match(run.output);
  if (run.exitCode == 0 && count.hasMatch()) result.targetCurvePixels = count.captured(1).toLong();
  return result;
}

TEST(ViewerEndToEndTest, RecordingNamedOnTheCommandLineOpensInTheViewer) {
  if (const std::optional<QString> tool = missingXTool()) {
    GTEST_SKIP() << tool->toStdString() << " is not installed (scripts/setup installs it)";
  }
  // A flight held at 11000 rpm, the measured curve below it: the target is a long flat line
  // near the top of the chart, high enough in the list to be on screen without scrolling.
  RecordedFile file;
  file.sessions[0].channels = {channelJson("motor.target_rpm", "RPM objetivo", "int64", "rpm", "basic"),
                               channelJson("motor.measured_rpm", "RPM medidas", "int64", "rpm", "basic")};
  file.sessions[0].configuration = {};
  file.sessions[0].rows.clear();
  for (int i = 0; i < 600; ++i) {
    file.sessions[0].rows.push_back("[" + std::to_string(i * 100'000) + "," + std::to_string(i) + ",11000,10000]");
  }
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("vuelo de prueba.vorq"));
  writeWholeFileAtomically(path, vorqFileBytes(file));

  const SessionResult opened = runSession({path});
  ASSERT_GE(opened.targetCurvePixels, 0) << opened.output.toStdString();
  EXPECT_TRUE(opened.output.contains(QStringLiteral("still running"))) << opened.output.toStdString();
  const SessionResult withoutFile = runSession({});
  ASSERT_GE(withoutFile.targetCurvePixels, 0) << withoutFile.output.toStdString();

  // The curve spans the chart's width; without a file only the legend's short mark is drawn.
  RecordProperty("targetCurvePixelsWithFile", static_cast<int>(opened.targetCurvePixels));
  RecordProperty("targetCurvePixelsWithoutFile", static_cast<int>(withoutFile.targetCurvePixels));
  EXPECT_GT(opened.targetCurvePixels, 700) << opened.output.toStdString();
  EXPECT_LT(withoutFile.targetCurvePixels, 300) << withoutFile.output.toStdString();
}

// The RPM chart used as a measuring instrument in the real window: zoomed to 4x and scrolled,
// then with two cursors set by clicks. The grabs are left in chart_views/ next to the test
// program (in the build folder), for a person to look at; the test checks that the cursors' colour appears only
// once the clicks have set them.
TEST(ViewerEndToEndTest, ChartZoomsAndTakesTwoCursorsInTheWindow) {
  if (const std::optional<QString> tool = missingXTool()) {
    GTEST_SKIP() << tool->toStdString() << " is not installed (scripts/setup installs it)";
  }
  RecordedFile file;
  file.sessions[0].rows = writtenRows(200);
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("vuelo medido.vorq"));
  writeWholeFileAtomically(path, vorqFileBytes(file));
  const QString views = QCoreApplication::applicationDirPath() + QStringLiteral("/chart_views");
  ASSERT_TRUE(QDir().mkpath(views));

  const XDisplayRun run =
      runInXDisplay({QStringLiteral(VORQ_DESKTOP_SESSION_SCRIPT), QStringLiteral("chart-views"),
                     QStringLiteral(VORQ_TELEMETRY_PATH), QStringLiteral(VORQ_WINDOW_PROBE_PATH), views, path});
  const QString& output = run.output;
  ASSERT_TRUE(run.finished && run.exitCode == 0) << output.toStdString();

  const auto count = [&](const char* view) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("%1 pixels FFF176: (\\d+)").arg(QLatin1String(view))).match(output);
    return match.hasMatch() ? match.captured(1).toLong() : -1L;
  };
  EXPECT_EQ(count("zoomed"), 0) << output.toStdString();
  // Two dashed lines through the plot and their tags.
  EXPECT_GT(count("cursors"), 200) << output.toStdString();
  EXPECT_TRUE(QFileInfo::exists(views + QStringLiteral("/chart-zoom-4x.png")));
  EXPECT_TRUE(QFileInfo::exists(views + QStringLiteral("/chart-cursors-statistics.png")));
}

// The same chart on a run that remembers the development audience and three panels under it
// ("Mando y salida", "Error", "Enlace"): two clicks in a panel set the cursors, which are drawn
// through the chart and every panel. The grab goes to chart_views/ with the others.
TEST(ViewerEndToEndTest, ChartShowsTheRememberedPanelsWithTheCursorsThroughThem) {
  if (const std::optional<QString> tool = missingXTool()) {
    GTEST_SKIP() << tool->toStdString() << " is not installed (scripts/setup installs it)";
  }
  RecordedFile file;
  file.sessions[0].rows = writtenRows(200);
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("vuelo con paneles.vorq"));
  writeWholeFileAtomically(path, vorqFileBytes(file));
  const QString views = QCoreApplication::applicationDirPath() + QStringLiteral("/chart_views");
  ASSERT_TRUE(QDir().mkpath(views));

  const XDisplayRun run =
      runInXDisplay({QStringLiteral(VORQ_DESKTOP_SESSION_SCRIPT), QStringLiteral("chart-panels"),
                     QStringLiteral(VORQ_TELEMETRY_PATH), QStringLiteral(VORQ_WINDOW_PROBE_PATH), views, path});
  ASSERT_TRUE(run.finished && run.exitCode == 0) << run.output.toStdString();
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("panels pixels FFF176: (\\d+)")).match(run.output);
  ASSERT_TRUE(match.hasMatch()) << run.output.toStdString();
  // Two cursors through the chart and three panels: far more of their colour than through the
  // chart alone (over 200 there).
  EXPECT_GT(match.captured(1).toLong(), 400) << run.output.toStdString();
  EXPECT_TRUE(QFileInfo::exists(views + QStringLiteral("/chart-panels.png")));
}

}  // namespace
}  // namespace vorq::testing
