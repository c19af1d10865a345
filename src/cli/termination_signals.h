#pragma once

#include <QObject>
#include <memory>

namespace vorq::cli {

// Turns SIGINT, SIGTERM and SIGHUP (its terminal was closed), or Ctrl+C, Ctrl+Break and closing
// the console on Windows, into the `requested` signal on the event loop. The operating system's
// handler only writes a byte to a pipe (or posts an event from the console's own thread on
// Windows): it never calls Qt and never touches our state. One instance at a time; the previous
// handlers come back when it is destroyed.
class TerminationSignals : public QObject {
  Q_OBJECT

 public:
  explicit TerminationSignals(QObject* parent = nullptr);
  ~TerminationSignals() override;

  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

 signals:
  void requested();

 private:
  struct Platform;
  std::unique_ptr<Platform> _platform;
};

}  // namespace vorq::cli
