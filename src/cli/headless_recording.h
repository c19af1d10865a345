#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <optional>
#include <ostream>

#include "cli/headless_host.h"
#include "dashboard/live_session.h"

namespace vorq::cli {

struct RecordOptions {
  SourceKind sourceKind = SourceKind::simulator;
  std::optional<QString> port;
  // Session time to record, counted from the first sample that left safe.
  std::chrono::microseconds duration{0};
  QString outputPath;
};

// Drives the live session the way a user would, without a window: start the source, arm as soon
// as a V4 timer has identified itself, record for the asked session time (or until told to stop,
// or until the source fails), then save what was recorded.
class HeadlessRecording : public QObject {
  Q_OBJECT

 public:
  // `progress` gets the one rewritten status line, or is null when nobody watches a terminal.
  HeadlessRecording(LiveSession& session, HeadlessHost& host, RecordOptions options, std::ostream& errors,
                    std::ostream* progress, QObject* parent = nullptr);

  // Starts the source. Returns the exit code at once when it cannot start; otherwise `finished`
  // comes later.
  std::optional<int> begin();
  // Stops the recording and saves what was recorded.
  void stop();

 signals:
  // 0 when the file was written, 1 when it was not.
  void finished(int exitCode);

 private:
  void _onChanged();
  void _onNotice(const DashboardNotice& notice);
  void _finish();
  void _showProgress();
  void _endProgressLine();
  [[nodiscard]] QString _statusText() const;

  LiveSession& _session;
  HeadlessHost& _host;
  RecordOptions _options;
  std::ostream& _errors;
  std::ostream* _progress;
  QString _shownProgress;
  bool _finished = false;
  bool _sourceFailed = false;
};

}  // namespace vorq::cli
