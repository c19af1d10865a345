#pragma once

// The end-to-end tests start the real program in a virtual X display through a script run by
// xvfb-run. This is that run, shared by them.

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <optional>

namespace vorq::testing {

struct XDisplayRun {
  bool finished = false;
  int exitCode = -1;
  // Standard output and error, merged.
  QString output;
};

// The first of the X tools the scripts use that is not installed, if one is missing.
inline std::optional<QString> missingXTool() {
  for (const char* tool : {"xvfb-run", "xdotool", "xwininfo"}) {
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return QString::fromLatin1(tool);
  }
  return std::nullopt;
}

// xvfb-run's arguments for a 1600×1000 screen. `-a` alone makes every run try display :99
// first, and two end-to-end tests that ctest starts at the same moment both find it free: one
// server fails to start and both programs end up on the other's display. Each test program
// therefore starts its search at a display number of its own, taken from its process id.
// `-noreset`: by default the server resets whenever its last client leaves, which the scripts'
// short `xdotool` calls make happen while the program under test starts. Once, on a busy
// machine, a program was refused at start ("could not connect to display") by a server that
// was up; a server that never resets takes that chance away.
inline QStringList xvfbRunArguments() {
  const qint64 firstDisplay = 100 + QCoreApplication::applicationPid() % 5'000 * 10;
  return {QStringLiteral("-a"), QStringLiteral("-n"), QString::number(firstDisplay), QStringLiteral("-s"),
          QStringLiteral("-screen 0 1600x1000x24 -noreset")};
}

// Runs `arguments` (a script and its arguments) under xvfb-run on a 1600×1000 screen and waits
// up to `timeoutMs` for it to end.
inline XDisplayRun runInXDisplay(const QStringList& arguments, int timeoutMs = 120'000) {
  QProcess session;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // This test program draws offscreen; the program under test must use the X display.
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  session.setProcessEnvironment(environment);
  session.setProcessChannelMode(QProcess::MergedChannels);
  session.start(QStringLiteral("xvfb-run"), xvfbRunArguments() + arguments);
  XDisplayRun run;
  if (!session.waitForStarted(10'000)) return run;
  run.finished = session.waitForFinished(timeoutMs);
  if (!run.finished) session.kill();
  run.output = QString::fromUtf8(session.readAll());
  run.exitCode = run.finished ? session.exitCode() : -1;
  return run;
}

}  // namespace vorq::testing
