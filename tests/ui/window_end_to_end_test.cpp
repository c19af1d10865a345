// The real vorq-telemetry in a virtual X display: its window appears, it stays up, and "Salir"
// ends it cleanly. The steps are in end_to_end/desktop_session.sh, which runs inside the display.
#include <gtest/gtest.h>

#include "x_display_run.h"

namespace vorq::testing {
namespace {

TEST(WindowEndToEndTest, WindowAppearsStaysUpAndQuitsFromTheMenu) {
  if (const std::optional<QString> tool = missingXTool()) {
    GTEST_SKIP() << tool->toStdString() << " is not installed (scripts/setup installs it)";
  }
  const XDisplayRun run = runInXDisplay({QStringLiteral(VORQ_DESKTOP_SESSION_SCRIPT), QStringLiteral("quit-from-menu"),
                                         QStringLiteral(VORQ_TELEMETRY_PATH)});
  const QString& output = run.output;
  ASSERT_TRUE(run.finished) << output.toStdString();
  EXPECT_EQ(run.exitCode, 0) << output.toStdString();
  // A first run on a screen with room for it: the size that shows an opened flight whole.
  EXPECT_TRUE(output.contains(QStringLiteral("window shown: 1600 960"))) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("still running"))) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("closed with status 0"))) << output.toStdString();
  // Nothing failed at start-up: no diagnostic line.
  EXPECT_FALSE(output.contains(QStringLiteral("no se pudo iniciar"))) << output.toStdString();
}

}  // namespace
}  // namespace vorq::testing
