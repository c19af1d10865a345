/*
 * Journals a recording from a background thread. The caller's methods only queue samples,
 * identity, configuration and flags under State's mutex; the thread, woken by syncSoon(), by a
 * stop, or at least every kSyncInterval, takes everything queued, formats it outside the lock,
 * then appends and syncs it. State is held through a shared_ptr so that the thread can outlive a
 * discarded writer, whose thread goes to a process-wide DiscardingThreads list that joins it once
 * finished. close() stops after a last pass that writes; discard() stops without writing, and the
 * thread deletes the file. After a failed write, queued data is still taken but no longer written.
 */
#include "recovery/recovery_journal_writer.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "container/path_text.h"
#include "recovery/append_only_file.h"
#include "recovery/recovery_journal_lines.h"

namespace vorq {

struct RecoveryJournalWriter::State {
  explicit State(const std::filesystem::path& journal) : path(journal), file(journal) {}

  const std::filesystem::path path;
  AppendOnlyFile file;

  std::mutex mutex;
  std::condition_variable wake;
  std::vector<TelemetrySample> pendingSamples;
  std::optional<DeviceIdentity> pendingIdentity;
  std::optional<FlightConfiguration> pendingConfiguration;
  std::string pendingHeader;
  bool syncRequested = false;
  bool stopping = false;
  bool discarding = false;
  // Set by the thread as the last thing it does.
  std::atomic<bool> finished = false;
  std::optional<std::string> failure;

  // Appends and waits for the disk; a failure ends the journaling for good.
  void write(const std::string& text) {
    // An interval with nothing queued does no append and no sync, so an idle recording causes no
    // disk work.
    if (text.empty()) {
      return;
    }
    std::optional<std::string> reason = file.append(text);
    // The sync runs only after a successful append, so the reason recorded is the first step that
    // failed.
    if (!reason) {
      reason = file.sync();
    }
    if (reason) {
      // The failure is set under the mutex because failure() and the thread's loop read it from
      // other threads.
      const std::lock_guard lock(mutex);
      failure = "No se pudo escribir el diario de recuperación " + utf8Text(path) + " (" + *reason + ")";
    }
  }
};

namespace {

// The threads of discarded writers, which outlive their writers while they delete the files.
// Finished ones are joined whenever another is handed over, the rest by waitForDiscards() or,
// at the latest, when the process ends.
class DiscardingThreads {
 public:
  DiscardingThreads() = default;
  DiscardingThreads(const DiscardingThreads&) = delete;
  DiscardingThreads& operator=(const DiscardingThreads&) = delete;
  ~DiscardingThreads() { joinAll(); }

  // `finished` says, without blocking, whether the thread has returned.
  void add(std::function<bool()> finished, std::thread thread) {
    // Finished threads are collected under the lock but joined after it is released, so the lock
    // stays held only briefly.
    std::vector<std::thread> done;
    {
      const std::lock_guard lock(_mutex);
      std::erase_if(_threads, [&done](Entry& entry) {
        if (!entry.finished()) {
          return false;
        }
        done.push_back(std::move(entry.thread));
        return true;
      });
      _threads.push_back({std::move(finished), std::move(thread)});
    }
    for (std::thread& returned : done) {
      returned.join();
    }
  }

  void joinAll() {
    std::vector<Entry> waiting;
    {
      const std::lock_guard lock(_mutex);
      // Swapping under the lock and joining outside it lets add() proceed meanwhile; threads added
      // after the swap are not joined by this call.
      waiting.swap(_threads);
    }
    for (Entry& entry : waiting) {
      entry.thread.join();
    }
  }

 private:
  struct Entry {
    std::function<bool()> finished;
    std::thread thread;
  };

  std::mutex _mutex;
  std::vector<Entry> _threads;
};

DiscardingThreads& discardingThreads() {
  // As a function-local static, it is destroyed at process exit, and its destructor joins every
  // thread still listed.
  static DiscardingThreads threads;
  return threads;
}

}  // namespace

RecoveryJournalWriter::RecoveryJournalWriter(std::filesystem::path path, UtcTime startedAtUtc, std::string sourceType,
                                             std::optional<std::string> port)
    : _path(std::move(path)), _state(std::make_shared<State>(_path)) {
  journal::appendHeader(_state->pendingHeader, startedAtUtc, sourceType, port);
  // With the flag already set, the thread's first wait returns at once, so the header reaches the
  // disk without waiting for kSyncInterval.
  _state->syncRequested = true;
  // std::thread copies the shared_ptr argument, so the thread owns a reference to State for as
  // long as it runs.
  _thread = std::thread(&RecoveryJournalWriter::_run, _state);
}

RecoveryJournalWriter::~RecoveryJournalWriter() {
  close();
}

void RecoveryJournalWriter::append(const TelemetrySample& sample) {
  const std::lock_guard lock(_state->mutex);
  _state->pendingSamples.push_back(sample);
}

void RecoveryJournalWriter::setIdentity(const DeviceIdentity& identity) {
  const std::lock_guard lock(_state->mutex);
  _state->pendingIdentity = identity;
}

void RecoveryJournalWriter::setConfiguration(const FlightConfiguration& configuration) {
  const std::lock_guard lock(_state->mutex);
  _state->pendingConfiguration = configuration;
}

void RecoveryJournalWriter::syncSoon() {
  {
    const std::lock_guard lock(_state->mutex);
    _state->syncRequested = true;
  }
  _state->wake.notify_one();
}

void RecoveryJournalWriter::close() {
  {
    const std::lock_guard lock(_state->mutex);
    _state->stopping = true;
  }
  _state->wake.notify_one();
  if (_thread.joinable()) {
    _thread.join();
  }
}

void RecoveryJournalWriter::discard() {
  if (!_thread.joinable()) {
    // Already closed: nothing writes to the file any more.
    _state->file.close();
    std::error_code ignored;
    std::filesystem::remove(_path, ignored);
    return;
  }
  {
    const std::lock_guard lock(_state->mutex);
    _state->stopping = true;
    _state->discarding = true;
    _state->pendingSamples.clear();
  }
  _state->wake.notify_one();
  // The lambda holds its own copy of the State pointer, so the finished check stays valid after
  // this writer is destroyed; _thread is moved out, so the destructor's close() has nothing to
  // join.
  discardingThreads().add([state = _state] { return state->finished.load(); }, std::move(_thread));
}

void RecoveryJournalWriter::waitForDiscards() {
  discardingThreads().joinAll();
}

std::optional<std::string> RecoveryJournalWriter::failure() const {
  const std::lock_guard lock(_state->mutex);
  return _state->failure;
}

void RecoveryJournalWriter::_run(const std::shared_ptr<State>& state) {
  _writeUntilStopped(*state);
  // Set only after the loop returns, so DiscardingThreads joins only threads whose join will not
  // block.
  state->finished = true;
}

void RecoveryJournalWriter::_writeUntilStopped(State& state) {
  std::vector<TelemetrySample> samples;
  std::string text;
  std::unique_lock lock(state.mutex);
  for (;;) {
    // The wait also ends on timeout with neither flag set, and the pass still runs; this gives the
    // half-second bound between writes.
    state.wake.wait_for(lock, kSyncInterval, [&state] { return state.stopping || state.syncRequested; });
    // Read while the lock is held; a stop requested later is seen on the next pass, whose wait
    // returns at once.
    const bool stopping = state.stopping;
    // Discarding writes nothing; any write already under way has finished, because this thread is
    // the only one that writes.
    if (state.discarding) {
      lock.unlock();
      state.file.close();
      std::error_code ignored;
      std::filesystem::remove(state.path, ignored);
      return;
    }
    samples.clear();
    samples.swap(state.pendingSamples);
    text.clear();
    // The header goes first, so a new journal begins with it, followed by identity, then
    // configuration, then samples.
    text.swap(state.pendingHeader);
    if (state.pendingIdentity) {
      // std::exchange empties the slot, so each value is written once; if several are set between
      // passes, only the latest is written.
      journal::appendIdentity(text, *std::exchange(state.pendingIdentity, std::nullopt));
    }
    if (state.pendingConfiguration) {
      journal::appendConfiguration(text, *std::exchange(state.pendingConfiguration, std::nullopt));
    }
    // Cleared under the lock; a syncSoon() after the unlock sets it again, so no request is lost.
    state.syncRequested = false;
    const bool failed = state.failure.has_value();
    lock.unlock();

    if (!failed) {
      // Formatting happens outside the lock, so append() on the caller's thread never waits for it
      // or for the disk.
      for (const TelemetrySample& sample : samples) {
        journal::appendSample(text, sample);
      }
      state.write(text);
    }

    // The pass that sees the stop has already written everything queued before it, so closing here
    // keeps the last samples.
    if (stopping) {
      state.file.close();
      return;
    }
    lock.lock();
  }
}

}  // namespace vorq
