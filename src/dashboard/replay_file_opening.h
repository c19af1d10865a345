#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "container/replay_recording.h"
#include "container/vorq_telemetry_file.h"
#include "dashboard/dashboard_host.h"

namespace vorq {

// Reads a .vorq file to be played in the live workspace: decodes it on a thread of its own, as
// opening it in the viewer does, and turns one of its sessions into a replay recording. A file
// of several sessions asks the host which one (the first by default); a file of one plays it
// at once. Failures become the same notices as opening the file.
class ReplayFileOpening : public QObject {
  Q_OBJECT

 public:
  // The host must outlive the object.
  explicit ReplayFileOpening(DashboardHost& host, QObject* parent = nullptr);
  // Returns at once: a decode still running is abandoned and its result goes nowhere.
  ~ReplayFileOpening() override;

  ReplayFileOpening(const ReplayFileOpening&) = delete;
  ReplayFileOpening& operator=(const ReplayFileOpening&) = delete;

  // From the file's choice until its recording is ready, the question to the user included.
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
  void _askForSession(std::shared_ptr<const VorqTelemetryFile> file, const QString& name);
  // Turns session `index` of the decoded file into its recording, on a thread of its own.
  void _convert(std::shared_ptr<const VorqTelemetryFile> file, int index, const QString& name);
  // From a reading thread: hands `outcome` to the owner, if it is still there.
  static void _post(const std::shared_ptr<Link>& link, std::shared_ptr<Outcome> outcome);

  DashboardHost& _host;
  std::shared_ptr<Link> _link;
  bool _disposed = false;
};

}  // namespace vorq
