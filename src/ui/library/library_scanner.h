#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

#include "library/library_scan.h"

// Runs a scan of the library's folders off the window's thread: a thread of its own opens its
// own connection to the index (a connection belongs to one thread), and the scan decodes and
// analyses on one worker per core. Progress and the end come back through the event loop.

namespace vorq {

class LibraryScanner : public QObject {
  Q_OBJECT

 public:
  explicit LibraryScanner(std::filesystem::path databasePath, QObject* parent = nullptr);
  // Cancels a scan still running and waits for the files in hand: what was written stays.
  ~LibraryScanner() override;

  LibraryScanner(const LibraryScanner&) = delete;
  LibraryScanner& operator=(const LibraryScanner&) = delete;

  [[nodiscard]] bool isRunning() const { return _running; }

  // Starts a scan unless one is running; false then.
  bool start();
  // Asks the running scan to stop after the files in hand.
  void cancel();

 signals:
  // Files read so far of those that needed reading.
  void progressed(int done, int total);
  // The scan ended: its summary, or the Spanish reason it failed (the summary is then empty).
  void finished(const vorq::LibraryScanSummary& summary, const QString& failure);

 private:
  void _finish(const LibraryScanSummary& summary, const QString& failure);

  std::filesystem::path _databasePath;
  std::atomic<bool> _cancel{false};
  bool _running = false;
  std::jthread _thread;
};

}  // namespace vorq
