#include "recovery/recovery_journal_writer.h"

#include <utility>

#include "recovery/append_only_file.h"
#include "recovery/recovery_journal_lines.h"

namespace vorq {

RecoveryJournalWriter::RecoveryJournalWriter(std::filesystem::path path, UtcTime startedAtUtc, std::string sourceType,
                                             std::optional<std::string> port)
    : _path(std::move(path)), _file(std::make_unique<AppendOnlyFile>(_path)) {
  journal::appendHeader(_pendingHeader, startedAtUtc, sourceType, port);
  _syncRequested = true;
  _thread = std::thread([this] { _run(); });
}

RecoveryJournalWriter::~RecoveryJournalWriter() {
  close();
}

void RecoveryJournalWriter::append(const TelemetrySample& sample) {
  const std::lock_guard lock(_mutex);
  _pendingSamples.push_back(sample);
}

void RecoveryJournalWriter::setIdentity(const DeviceIdentity& identity) {
  const std::lock_guard lock(_mutex);
  _pendingIdentity = identity;
}

void RecoveryJournalWriter::setConfiguration(const FlightConfiguration& configuration) {
  const std::lock_guard lock(_mutex);
  _pendingConfiguration = configuration;
}

void RecoveryJournalWriter::syncSoon() {
  {
    const std::lock_guard lock(_mutex);
    _syncRequested = true;
  }
  _wake.notify_one();
}

void RecoveryJournalWriter::close() {
  {
    const std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_one();
  if (_thread.joinable()) {
    _thread.join();
  }
}

void RecoveryJournalWriter::discard() {
  close();
  _file.reset();
  std::error_code ignored;
  std::filesystem::remove(_path, ignored);
}

std::optional<std::string> RecoveryJournalWriter::failure() const {
  const std::lock_guard lock(_mutex);
  return _failure;
}

void RecoveryJournalWriter::_run() {
  std::vector<TelemetrySample> samples;
  std::string text;
  std::unique_lock lock(_mutex);
  for (;;) {
    _wake.wait_for(lock, kSyncInterval, [this] { return _stopping || _syncRequested; });
    const bool stopping = _stopping;
    samples.clear();
    samples.swap(_pendingSamples);
    text.clear();
    text.swap(_pendingHeader);
    if (_pendingIdentity) {
      journal::appendIdentity(text, *std::exchange(_pendingIdentity, std::nullopt));
    }
    if (_pendingConfiguration) {
      journal::appendConfiguration(text, *std::exchange(_pendingConfiguration, std::nullopt));
    }
    _syncRequested = false;
    const bool failed = _failure.has_value();
    lock.unlock();

    if (!failed) {
      for (const TelemetrySample& sample : samples) {
        journal::appendSample(text, sample);
      }
      _writeBatch(text);
    }

    lock.lock();
    if (stopping) {
      return;
    }
  }
}

void RecoveryJournalWriter::_writeBatch(const std::string& text) {
  if (text.empty()) {
    return;
  }
  std::optional<std::string> reason = _file->append(text);
  if (!reason) {
    reason = _file->sync();
  }
  if (reason) {
    const std::u8string name = _path.u8string();
    const std::lock_guard lock(_mutex);
    _failure =
        "No se pudo escribir el diario de recuperación " + std::string(name.begin(), name.end()) + " (" + *reason + ")";
  }
}

}  // namespace vorq
