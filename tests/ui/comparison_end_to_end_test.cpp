// Two flights recorded by `vorq record` (one longer than the other) compared in the real window
// on a real X display. The outer test records them and runs this test program again under
// xvfb-run for the inner one alone, which opens the first recording the way the command line
// does, adds the second as the comparison's file dialog would, and reads the tables.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "chart/widgets/comparison_rpm_chart.h"
#include "dashboard_window_fixture.h"
#include "ui/shell/command_line_files.h"
#include "ui/viewer/flight_comparison_card.h"
#include "x_display_run.h"

namespace vorq::testing {
namespace {

// The first variable both carries the path to the inner run and marks a process as that run: the
// outer test skips when it is set, the inner test when it is not.
constexpr const char* kFirstVariable = "VORQ_COMPARE_FIRST";
constexpr const char* kSecondVariable = "VORQ_COMPARE_SECOND";

// An empty cell gives an empty string instead of a null item, so a missing value fails a
// comparison rather than crashing.
QString column(const QTableWidget* table, int row, int column) {
  const QTableWidgetItem* item = table->item(row, column);
  return item != nullptr ? item->text() : QString();
}

TEST(ComparisonEndToEndTest, TwoRecordingsOfDifferentLengthsCompareInTheWindow) {
  if (qEnvironmentVariableIsSet(kFirstVariable)) GTEST_SKIP() << "the inner run";
  if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty()) {
    GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
  }
  QTemporaryDir folder;
  // Records 8 s and 14 s flights through the CLI from the simulator, allowing 60 s each and
  // showing its error output if one fails.
  for (const auto& [name, seconds] : {std::pair{"corto.vorq", "8"}, std::pair{"largo.vorq", "14"}}) {
    QProcess record;
    record.start(
        QStringLiteral(VORQ_CLI_PATH),
        {QStringLiteral("record"), QStringLiteral("--source"), QStringLiteral("simulator"), QStringLiteral("--seconds"),
         QString::fromLatin1(seconds), QStringLiteral("-o"), folder.filePath(QString::fromLatin1(name))});
    ASSERT_TRUE(record.waitForFinished(60'000));
    ASSERT_EQ(record.exitCode(), 0) << record.readAllStandardError().toStdString();
  }

  QProcess inner;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Forces the xcb platform so the inner window goes to xvfb's X display even when the outer run
  // uses another platform; the inner test checks this.
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.insert(QString::fromLatin1(kFirstVariable), folder.filePath(QStringLiteral("corto.vorq")));
  environment.insert(QString::fromLatin1(kSecondVariable), folder.filePath(QStringLiteral("largo.vorq")));
  inner.setProcessEnvironment(environment);
  // Merged channels put gtest's output and any errors in one stream, which is shown if the run
  // fails.
  inner.setProcessChannelMode(QProcess::MergedChannels);
  inner.start(QStringLiteral("xvfb-run"),
              xvfbRunArguments() + QStringList{QCoreApplication::applicationFilePath(),
                                               QStringLiteral("--gtest_filter=ComparisonInWindowTest.*")});
  ASSERT_TRUE(inner.waitForFinished(120'000));
  const QString output = QString::fromUtf8(inner.readAll());
  EXPECT_EQ(inner.exitCode(), 0) << output.toStdString();
  // Needing "1 test" passed catches an inner run that skipped, which still exits with status 0 but
  // reports nothing passed.
  EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

class ComparisonInWindowTest : public DashboardWindowTest {};

TEST_F(ComparisonInWindowTest, ShowsBothRecordingsAndTheirTables) {
  if (!qEnvironmentVariableIsSet(kFirstVariable)) GTEST_SKIP() << "runs inside the end-to-end test";
  EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  const QString first = qEnvironmentVariable(kFirstVariable);
  const QString second = qEnvironmentVariable(kSecondVariable);

  openFilesFromCommandLine(dashboard(), {QStringLiteral("vorq-telemetry"), first});
  // The compare button is checked only after the first file has loaded, and the second file is
  // added through the comparison the way its file dialog's choice would be.
  ASSERT_TRUE(QTest::qWaitFor([this] { return dashboard().flight().file().has_value(); }, 30'000));
  ASSERT_TRUE(find<QAbstractButton>("compare-vorq-button")->isEnabled());
  dashboard().comparison().addFromFileAt(dashboard().flight(), second);
  ASSERT_TRUE(QTest::qWaitFor([this] { return dashboard().comparison().sessions().size() == 2; }, 30'000));
  // The short wait gives the tables time to fill once both sessions are in.
  QTest::qWait(200);

  const auto* sessions = find<QTableWidget>("comparison-sessions-table");
  ASSERT_EQ(sessions->rowCount(), 2);
  // Sessions are listed in the order added, the first file marked as the reference.
  EXPECT_EQ(column(sessions, 0, 1), QStringLiteral("corto.vorq · session-0001 (referencia)"));
  EXPECT_EQ(column(sessions, 1, 1), QStringLiteral("largo.vorq · session-0001"));
  // The simulator starts its motor with its first sample: no shift for either.
  EXPECT_EQ(column(sessions, 0, 2), QStringLiteral("0.00 s"));
  EXPECT_EQ(column(sessions, 1, 2), QStringLiteral("0.00 s"));

  // The same simulator settings in both: no configuration differences.
  EXPECT_TRUE(shown("comparison-no-differences"));
  EXPECT_EQ(textOf("comparison-no-differences"), QStringLiteral("Sin diferencias de configuración"));
  EXPECT_FALSE(shown("comparison-configuration-table"));

  const auto* figures = find<QTableWidget>("comparison-figures-table");
  // Eight figures in three columns: the name, the reference value in rpm, and the other flight's
  // value followed by something in parentheses.
  ASSERT_EQ(figures->rowCount(), 8);
  ASSERT_EQ(figures->columnCount(), 3);
  EXPECT_EQ(column(figures, 0, 0), QStringLiteral("Error RMS"));
  EXPECT_TRUE(column(figures, 0, 1).endsWith(QStringLiteral(" rpm"))) << column(figures, 0, 1).toStdString();
  EXPECT_TRUE(column(figures, 0, 2).contains(QStringLiteral(" rpm ("))) << column(figures, 0, 2).toStdString();
  EXPECT_EQ(column(figures, 7, 0), QStringLiteral("Fallos"));

  // The longer flight reaches further along the shared time axis.
  const auto* chart = find<ComparisonRpmChart>("comparison-rpm-chart");
  const auto& curves = chart->curves();
  ASSERT_EQ(curves.size(), 2u);
  // The recordings differ by 6 s; requiring the longer curve's last elapsed time to pass the
  // shorter's by 4 s leaves margin for where the simulator's sampling ends.
  EXPECT_GT(curves[1].columns->elapsedUs(curves[1].columns->rowCount() - 1),
            curves[0].columns->elapsedUs(curves[0].columns->rowCount() - 1) + 4'000'000);
  // When the variable names a file, the window grab is saved there for a person to look at.
  const QString shot = qEnvironmentVariable("VORQ_COMPARISON_SCREENSHOT");
  if (!shot.isEmpty()) _window->grab().save(shot);
}

}  // namespace
}  // namespace vorq::testing
