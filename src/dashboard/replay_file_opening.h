#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "container/replay_recording.h"
#include "dashboard/dashboard_host.h"

namespace vorq {

// Reads a .vorq file to be played in the live workspace: decodes it on a thread of its own, as
// opening it in the viewer does, and turns its first session into a replay recording. Failures
// become the same notices as opening the file.
class ReplayFileOpening : public QObject {
  Q_OBJECT

 public:
  // The host must outlive the object.
  explicit ReplayFileOpening(DashboardHost& host, QObject* parent = nullptr);
  // Returns at once: a decode still running is abandoned and its result goes nowhere.
  ~ReplayFileOpening() override;

  ReplayFileOpening(const ReplayFileOpening&) = delete;
  ReplayFileOpening& operator=(const ReplayFileOpening&) = delete;

  [[nodiscard]] bool isOpening() const { return _link != nullptr; }

  // Asks for a file, then reads it. Nothing happens while another is being read.
  void chooseAndOpen();
  // The same without the dialog.
  void open(const QString& path);
  void dispose();

 signals:
  void opened(std::shared_ptr<const vorq::ReplayRecording> recording, const QString& name);

 private:
  struct Link;
  struct Outcome;

  void _finish(const Outcome& outcome);

  DashboardHost& _host;
  std::shared_ptr<Link> _link;
  bool _disposed = false;
};

}  // namespace vorq
