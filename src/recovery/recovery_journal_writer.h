#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "recovery/recovered_session.h"

namespace vorq {

// Keeps a recording on the disk while it grows, so that a crash, a power cut or a kill loses
// at most the last second of it. The caller's thread only copies each sample into a queue; a
// thread of the writer's own formats the lines, appends them and waits for the disk, at least
// once per half second and whenever asked.
//
// A failed write ends the journaling for good (a half-written line must stay the last one);
// the recording itself, held by the caller, is untouched, and failure() says what happened.
class RecoveryJournalWriter {
 public:
  static constexpr std::chrono::milliseconds kSyncInterval{500};

  // Creates the file and starts the thread. Throws RecoveryJournalError naming the file.
  RecoveryJournalWriter(std::filesystem::path path, UtcTime startedAtUtc, std::string sourceType,
                        std::optional<std::string> port);
  // Writes what is queued, waits for the disk and stops; the file stays for a later recovery.
  ~RecoveryJournalWriter();
  RecoveryJournalWriter(const RecoveryJournalWriter&) = delete;
  RecoveryJournalWriter& operator=(const RecoveryJournalWriter&) = delete;

  void append(const TelemetrySample& sample);
  void setIdentity(const DeviceIdentity& identity);
  void setConfiguration(const FlightConfiguration& configuration);
  // Asks for what is queued to reach the disk now (a session that stops), without waiting.
  void syncSoon();
  // Writes what is queued, waits for the disk and stops the thread.
  void close();
  // The samples are saved elsewhere or not wanted: the thread deletes the file once it has
  // finished any write under way. Returns at once; the writer takes nothing more.
  void discard();
  // Waits until the files of every discarded writer are deleted. A process calls it before it
  // ends: a journal left behind would offer a saved recording for recovery at the next start.
  static void waitForDiscards();

  [[nodiscard]] const std::filesystem::path& path() const { return _path; }
  // The Spanish sentence of the write that failed, if one did.
  [[nodiscard]] std::optional<std::string> failure() const;

 private:
  // Shared with the thread, which outlives the writer after discard().
  struct State;
  static void _run(const std::shared_ptr<State>& state);
  static void _writeUntilStopped(State& state);

  std::filesystem::path _path;
  std::shared_ptr<State> _state;
  std::thread _thread;
};

}  // namespace vorq
