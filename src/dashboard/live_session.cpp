#include "dashboard/live_session.h"

#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <exception>

#include "dashboard/folder_opener.h"
#include "dashboard/session_file_names.h"
#include "recovery/recovery_folder.h"
#include "recovery/recovery_journal_reader.h"
#include "recovery/recovery_journal_writer.h"

namespace vorq {

LiveSession::LiveSession(TelemetrySourceFactory& sources, DashboardClock& clock, DashboardHost& host, QObject* parent)
    : QObject(parent),
      _sources(sources),
      _clock(clock),
      _host(host),
      _source(sources.create(SourceKind::simulator, QString())),
      _sessionSamples(std::make_shared<std::vector<TelemetrySample>>()) {}

LiveSession::~LiveSession() {
  dispose();
  if (_saver.joinable()) {
    _saver.join();
  }
}

void LiveSession::initState() {
  _listenToSource();
  refreshPorts();
}

void LiveSession::keepRecoveryJournalsIn(std::filesystem::path folder) {
  _recoveryFolder = std::move(folder);
}

// --- source subscriptions ---

void LiveSession::_listenToSource() {
  _cancelSubscriptions();
  TelemetrySource* source = &_listenedSource();
  const unsigned generation = _sourceGeneration;
  // Queued, so the five streams reach us in the order the source emitted them (the governor
  // merge depends on it); the generation drops whatever a former source had already queued.
  const auto current = [this, generation] { return !_disposed && generation == _sourceGeneration; };
  _sampleSubscription = connect(
      source, &TelemetrySource::samples, this,
      [this, current](const TelemetrySample& sample) {
        if (current()) _onSample(sample);
      },
      Qt::QueuedConnection);
  _sampleErrorSubscription = connect(
      source, &TelemetrySource::samplesError, this,
      [this, current](const QString& message) {
        if (current()) _onSampleError(message);
      },
      Qt::QueuedConnection);
  _identitySubscription = connect(
      source, &TelemetrySource::identities, this,
      [this, current](const DeviceIdentity& identity) {
        if (current()) _onIdentity(identity);
      },
      Qt::QueuedConnection);
  _configurationSubscription = connect(
      source, &TelemetrySource::configurations, this,
      [this, current](const FlightConfiguration& configuration) {
        if (current()) _onConfiguration(configuration);
      },
      Qt::QueuedConnection);
  _governorSubscription = connect(
      source, &TelemetrySource::governors, this,
      [this, current](const GovernorTelemetry& governor) {
        if (current()) _onGovernor(governor);
      },
      Qt::QueuedConnection);
  _opticalSubscription = connect(
      source, &TelemetrySource::opticals, this,
      [this, current](const OpticalTelemetry& optical) {
        if (current()) _onOptical(optical);
      },
      Qt::QueuedConnection);
}

TelemetrySource& LiveSession::_listenedSource() {
  return _replay ? static_cast<TelemetrySource&>(*_replay) : *_source;
}

void LiveSession::_cancelSubscriptions() {
  // Samples (with their errors), identities, configurations, governors, opticals: disconnecting
  // completes at once, so each cancellation is over before the next begins.
  for (QMetaObject::Connection* subscription :
       {&_sampleSubscription, &_sampleErrorSubscription, &_identitySubscription, &_configurationSubscription,
        &_governorSubscription, &_opticalSubscription}) {
    disconnect(*subscription);
    *subscription = QMetaObject::Connection();
  }
  ++_sourceGeneration;
}

// --- stream handlers ---

void LiveSession::_onSample(const TelemetrySample& sample) {
  // A replayed sample is shown as a live one would be, and kept nowhere else: its times are
  // already the session's own.
  if (_replay) {
    _showSample(sample.withGovernor(_governor).withOptical(_optical));
    return;
  }
  // Outside an armed session nothing is shown; while armed, the leading run of safe samples is
  // skipped, and once recording has begun every sample counts (safe ones after the cycle too).
  if (!_sessionArmed || (!_sessionStarted && sample.state == TimerState::safe)) {
    return;
  }
  _sessionStarted = true;
  if (!_sessionStartedAtUtc) {
    _sessionStartedAtUtc = _clock.utcNow();
  }
  if (!_sessionOrigin) {
    _sessionOrigin = sample.elapsed;
  }
  // A timer that restarts mid-recording starts its clock again from zero. Re-based as it is,
  // the recording would run backwards and the saved file could never be opened again, so the
  // timeline continues from the last recorded sample instead.
  if (!_sessionSamples->empty() && sample.elapsed - *_sessionOrigin < _sessionSamples->back().elapsed) {
    _sessionOrigin = sample.elapsed - _sessionSamples->back().elapsed;
  }
  // The governor report is matched on the device time, so it must be merged before re-basing.
  TelemetrySample merged =
      sample.withGovernor(_governor).withOptical(_optical).withElapsed(sample.elapsed - *_sessionOrigin);
  _appendToSession(merged);
  _journal(merged);
  _showSample(merged);
}

void LiveSession::_showSample(const TelemetrySample& sample) {
  _liveSamples.push_back(sample);
  if (_liveSamples.size() > kLiveSampleLimit) {
    _liveSamples.erase(_liveSamples.begin());
  }
  _latestSample = sample;
  emit samplesAppended();
  emit changed();
}

void LiveSession::_onSampleError(const QString& message) {
  _showNotice({.text = QStringLiteral("Error de telemetría: ") + message, .kind = DashboardNotice::Kind::failure});
}

void LiveSession::_onIdentity(const DeviceIdentity& identity) {
  _identity = identity;
  if (_journalWriter) {
    _journalWriter->setIdentity(identity);
  }
  emit changed();
}

void LiveSession::_onConfiguration(const FlightConfiguration& configuration) {
  _configuration = configuration;
  if (_journalWriter) {
    _journalWriter->setConfiguration(configuration);
  }
  emit changed();
}

void LiveSession::_onGovernor(const GovernorTelemetry& governor) {
  // A report from before the recording began would otherwise leak into its first sample.
  if (!_replay && (!_sessionArmed || !_sessionStarted)) {
    return;
  }
  _governor = governor;
  emit changed();
}

void LiveSession::_onOptical(const OpticalTelemetry& optical) {
  _optical = optical;
  emit changed();
}

// --- session ---

void LiveSession::startSession() {
  if (_disposed || _replay || !_source->isRunning() || !_identity || !_identity->isV4()) {
    return;
  }
  _noDataTimer.reset();
  _sessionArmed = true;
  _sessionStarted = false;
  _sessionOrigin.reset();
  _sessionStartedAtUtc.reset();
  _clearSamples();
  _latestSample.reset();
  _governor.reset();
  emit samplesCleared();
  emit changed();
  _noDataTimer = _clock.startOneShot(kNoDataDelay, [this] { _onNoDataTimeout(); });
}

void LiveSession::_onNoDataTimeout() {
  if (!_disposed && _sessionArmed && !_sessionStarted) {
    _showNoDataWarning();
  }
}

void LiveSession::_showNoDataWarning() {
  const DashboardQuestion question{
      .title = QStringLiteral("El ciclo no ha comenzado"),
      .text = QStringLiteral("Han pasado 15 segundos desde que se armó la sesión y el Timer continúa en estado "
                             "seguro. ¿Quieres continuar esperando?"),
      .declineLabel = QStringLiteral("Parar"),
      .acceptLabel = QStringLiteral("Continuar"),
  };
  // The host may answer long after we are gone; the guard turns a late answer into nothing.
  _host.askQuestion(question, [self = QPointer<LiveSession>(this)](bool keepWaiting) {
    LiveSession* session = self.data();
    if (keepWaiting || session == nullptr || session->_disposed || !session->_sessionArmed) {
      return;
    }
    session->stopSession();
  });
}

void LiveSession::stopSession() {
  _noDataTimer.reset();
  _sessionArmed = false;
  _syncJournal();
  // A stopped recording stays on the chart and can still be saved: nothing else changes.
  if (!_disposed) {
    emit changed();
  }
}

void LiveSession::clearData() {
  if (_disposed) {
    return;
  }
  // Armed and started stay: during a recording the next sample starts a fresh timeline.
  _clearSamples();
  _latestSample.reset();
  _governor.reset();
  _sessionOrigin.reset();
  _sessionStartedAtUtc.reset();
  emit samplesCleared();
  emit changed();
  _showNotice(
      {.text = QStringLiteral("Gráfica y datos de sesión eliminados"), .duration = std::chrono::milliseconds(4000)});
}

// --- source control ---

void LiveSession::toggleSource() {
  if (_disposed) {
    return;
  }
  // While replaying, the source button leaves the replay.
  if (_replay) {
    stopReplay();
    return;
  }
  try {
    if (_source->isRunning()) {
      _noDataTimer.reset();
      _source->stop();
      _sessionArmed = false;
      _syncJournal();
      _sessionStarted = false;
      _sessionOrigin.reset();
      _forgetLiveRecords();
      // The last recording and its start time stay, so it can still be saved after disconnecting.
      emit samplesCleared();
      emit changed();
    } else {
      _clearSamples();
      _forgetLiveRecords();
      emit samplesCleared();
      emit changed();
      _source->start();
      emit changed();
    }
  } catch (const std::exception& error) {
    _showNotice({.text = QStringLiteral("No se pudo abrir el puerto: ") + QString::fromUtf8(error.what()),
                 .kind = DashboardNotice::Kind::failure});
  }
}

void LiveSession::changeSource(SourceKind kind) {
  if (_disposed || _replay || kind == _sourceKind) {
    return;
  }
  _sourceKind = kind;
  _replaceSource(kind, _selectedPort.value_or(QString()));
}

void LiveSession::selectPort(const std::optional<QString>& port) {
  if (_disposed || _replay || !port || port == _selectedPort) {
    return;
  }
  // The kind is left alone: the port list is offered only with the serial kind.
  _selectedPort = port;
  _replaceSource(SourceKind::serial, *port);
}

void LiveSession::_replaceSource(SourceKind kind, const QString& port) {
  _noDataTimer.reset();
  _cancelSubscriptions();
  // The old source lets go of its port or socket before the new one is made.
  _source->dispose();
  _source = _sources.create(kind, port);
  _sessionArmed = false;
  _syncJournal();
  _sessionStarted = false;
  _sessionOrigin.reset();
  _forgetLiveRecords();
  // The session buffer and its start time stay: a finished recording can still be saved.
  _listenToSource();
  emit samplesCleared();
  emit changed();
}

void LiveSession::_clearSamples() {
  ++_bufferGeneration;
  _savedSampleCount = 0;
  _dropJournal();
  _restoredSourceType.reset();
  _restoredPort.reset();
  _liveSamples.clear();
  if (_saving) {
    // The encoder still reads the old buffer; it keeps it alive until it is done.
    _sessionSamples = std::make_shared<std::vector<TelemetrySample>>();
  } else {
    _sessionSamples->clear();
  }
}

void LiveSession::_appendToSession(const TelemetrySample& sample) {
  std::vector<TelemetrySample>& samples = *_sessionSamples;
  if (_saving && samples.size() == samples.capacity()) {
    // Growing in place would move the samples the encoder is reading. Growing into a new buffer
    // costs the same copy a push_back would make, and the encoder keeps the old one.
    auto grown = std::make_shared<std::vector<TelemetrySample>>();
    grown->reserve(std::max<std::size_t>(2 * samples.size(), 1024));
    grown->assign(samples.begin(), samples.end());
    _sessionSamples = std::move(grown);
  }
  // Past the end of what a running save reads, so the encoder never sees this write.
  _sessionSamples->push_back(sample);
}

void LiveSession::_forgetLiveRecords() {
  _liveSamples.clear();
  _latestSample.reset();
  _identity.reset();
  _configuration.reset();
  _governor.reset();
  _optical.reset();
}

void LiveSession::refreshPorts() {
  if (_disposed) {
    return;
  }
  _ports = _sources.availablePorts();
  // The current source keeps the port it was made with until the user picks another.
  if (!_selectedPort || !_ports.contains(*_selectedPort)) {
    _selectedPort = _ports.isEmpty() ? std::nullopt : std::optional<QString>(_ports.first());
  }
  emit changed();
}

// --- saving ---

void LiveSession::exportSession(std::function<void(bool saved)> done) {
  // During a replay the identity and configuration are the replayed file's, not the recording's.
  if (_disposed || _replay || _saving || _sessionSamples->empty()) {
    if (done) done(false);
    return;
  }
  const QString suggestedName = suggestedSessionFileName(_identity, _clock.localNow());
  // Telemetry keeps arriving while the dialog is open; the file gets the buffer as it is when
  // the user confirms.
  _host.chooseSavePath(suggestedName, vorqFileFilter(),
                       [self = QPointer<LiveSession>(this), done = std::move(done)](std::optional<QString> path) {
                         LiveSession* session = self.data();
                         if (session != nullptr && path && !session->_disposed && !session->_saving) {
                           session->_saveInBackground(*path, done);
                         } else if (done) {
                           done(false);
                         }
                       });
}

std::optional<QString> LiveSession::saveTo(const QString& path) {
  const std::size_t count = _sessionSamples->size();
  std::optional<QString> failure = writeSessionFile(_fileContent(), path);
  if (!failure) {
    _recordSaved(_bufferGeneration, count);
  }
  return failure;
}

void LiveSession::discardRecording() {
  _dropJournal();
}

SessionFileContent LiveSession::_fileContent() const {
  const bool serial = _sourceKind == SourceKind::serial && _selectedPort;
  if (_restoredSourceType) {
    return {
        .configuration = _configuration,
        .identity = _identity,
        .buffer = _sessionSamples,
        .samples = std::span<const TelemetrySample>(*_sessionSamples),
        .port = _restoredPort,
        .sourceType = *_restoredSourceType,
        .startedAtUtc = _sessionStartedAtUtc.value_or(_clock.utcNow()),
    };
  }
  return {
      .configuration = _configuration,
      .identity = _identity,
      .buffer = _sessionSamples,
      .samples = std::span<const TelemetrySample>(*_sessionSamples),
      .port = serial ? std::optional<std::string>(_selectedPort->toStdString()) : std::nullopt,
      .sourceType = std::string(sessionSourceType(_sourceKind)),
      .startedAtUtc = _sessionStartedAtUtc.value_or(_clock.utcNow()),
  };
}

void LiveSession::_saveInBackground(const QString& path, std::function<void(bool saved)> done) {
  if (_saver.joinable()) {
    _saver.join();  // the previous save has already handed its outcome back
  }
  _saving = true;
  emit changed();
  // Encoding a long recording takes about a second; the window keeps running meanwhile.
  _saver = std::thread(
      [this, content = _fileContent(), path, generation = _bufferGeneration, done = std::move(done)]() mutable {
        std::optional<QString> failure = writeSessionFile(content, path);
        // The session joins this thread before it is destroyed, so it is alive here; if it is gone
        // by the time the loop gets to the event, Qt drops the event with it.
        QMetaObject::invokeMethod(
            this,
            [this, path, failure = std::move(failure), generation, count = content.samples.size(),
             done = std::move(done)] { _finishSaving(path, failure, generation, count, done); },
            Qt::QueuedConnection);
      });
}

void LiveSession::_finishSaving(const QString& path, const std::optional<QString>& failure, std::uint64_t generation,
                                std::size_t savedCount, const std::function<void(bool saved)>& done) {
  _saving = false;
  if (!failure) {
    _recordSaved(generation, savedCount);
  }
  if (_disposed) {
    return;
  }
  emit changed();
  if (failure) {
    // The session buffer is untouched, so the user can simply try again elsewhere.
    _showNotice({.text = *failure, .kind = DashboardNotice::Kind::failure});
  } else {
    _showSavedNotice(path);
  }
  if (done) {
    done(!failure);
  }
}

void LiveSession::_showSavedNotice(const QString& path) {
  _showNotice({.text = QStringLiteral("Sesión Vorq guardada correctamente"),
               .action = DashboardNotice::Action{.label = QStringLiteral("Abrir carpeta"),
                                                 .run =
                                                     [self = QPointer<LiveSession>(this), path] {
                                                       if (LiveSession* session = self.data()) {
                                                         session->openContainingFolder(path);
                                                       }
                                                     }},
               .closable = true,
               .duration = std::chrono::milliseconds(5000)});
}

void LiveSession::openContainingFolder(const QString& path) {
  if (_disposed) {
    return;
  }
  if (const std::optional<QString> reason = _host.openFolder(QFileInfo(path).absolutePath())) {
    _showNotice({.text = folderNotShownNotice(path, *reason), .kind = DashboardNotice::Kind::failure});
  }
}

// --- lifetime ---

void LiveSession::dispose() {
  if (_disposed) {
    return;
  }
  _disposed = true;
  // A recording nobody saved stays in its journal for the next start to offer.
  if (hasUnsavedSamples()) {
    _syncJournal();
  } else {
    _dropJournal();
  }
  // The station ends after this: journals of saved recordings must be gone by then.
  RecoveryJournalWriter::waitForDiscards();
  _cancelSubscriptions();
  _noDataTimer.reset();
  if (_replay) {
    _replay->dispose();
  }
  _source->dispose();
}

// --- recovery journal ---

void LiveSession::_recordSaved(std::uint64_t generation, std::size_t savedCount) {
  if (generation != _bufferGeneration) {
    return;  // the recording was emptied while the save ran: what it wrote is gone from here
  }
  _savedSampleCount = std::max(_savedSampleCount, savedCount);
  // While armed, more samples may come; the journal must hold them with the rest, so it goes
  // when the recording stops (or the station closes) with nothing left unsaved.
  if (!hasUnsavedSamples() && !_sessionArmed) {
    _dropJournal();
  }
}

void LiveSession::_journal(const TelemetrySample& sample) {
  if (_recoveryFolder.empty()) {
    return;
  }
  if (!_journalWriter && !_journalFailureShown) {
    try {
      const bool serial = _sourceKind == SourceKind::serial && _selectedPort;
      _journalWriter = std::make_unique<RecoveryJournalWriter>(
          newRecoveryJournalPath(_recoveryFolder, _sessionStartedAtUtc.value_or(_clock.utcNow())),
          _sessionStartedAtUtc.value_or(_clock.utcNow()), std::string(sessionSourceType(_sourceKind)),
          serial ? std::optional<std::string>(_selectedPort->toStdString()) : std::nullopt);
    } catch (const RecoveryJournalError& error) {
      _journalFailureShown = true;
      _showNotice({.text = QString::fromStdString(error.what()) +
                           QStringLiteral(". La grabación sigue en memoria: guárdala antes de cerrar."),
                   .kind = DashboardNotice::Kind::failure});
      return;
    }
    if (_identity) {
      _journalWriter->setIdentity(*_identity);
    }
    if (_configuration) {
      _journalWriter->setConfiguration(*_configuration);
    }
    // A journal begun mid-recording takes what came before it too.
    for (std::size_t i = 0; i + 1 < _sessionSamples->size(); ++i) {
      _journalWriter->append((*_sessionSamples)[i]);
    }
  }
  if (!_journalWriter) {
    return;
  }
  _journalWriter->append(sample);
  if (!_journalFailureShown) {
    if (const std::optional<std::string> failure = _journalWriter->failure()) {
      _journalFailureShown = true;
      _showNotice({.text = QString::fromStdString(*failure) +
                           QStringLiteral(". La grabación sigue en memoria: guárdala antes de cerrar."),
                   .kind = DashboardNotice::Kind::failure});
    }
  }
}

void LiveSession::_syncJournal() {
  if (!_journalWriter) {
    return;
  }
  if (hasUnsavedSamples()) {
    _journalWriter->syncSoon();
  } else {
    _dropJournal();
  }
}

void LiveSession::_dropJournal() {
  if (_journalWriter) {
    _journalWriter->discard();
    _journalWriter.reset();
  }
  if (!_restoredJournal.empty()) {
    std::error_code ignored;
    std::filesystem::remove(_restoredJournal, ignored);
    _restoredJournal.clear();
  }
  _journalFailureShown = false;
}

void LiveSession::restoreRecovered(RecoveredSession session, std::filesystem::path journal) {
  if (_disposed || session.samples.empty()) {
    return;
  }
  stopReplay();
  _noDataTimer.reset();
  if (_source->isRunning()) {
    _source->stop();
  }
  _sessionArmed = false;
  _sessionStarted = false;
  _sessionOrigin.reset();
  _forgetLiveRecords();
  _clearSamples();
  _identity = session.identity;
  _configuration = session.configuration;
  _sessionStartedAtUtc = session.startedAtUtc;
  _restoredSourceType = std::move(session.sourceType);
  _restoredPort = std::move(session.port);
  _restoredJournal = std::move(journal);
  const std::size_t shown = std::min(session.samples.size(), kLiveSampleLimit);
  _liveSamples.assign(session.samples.end() - static_cast<std::ptrdiff_t>(shown), session.samples.end());
  _latestSample = session.samples.back();
  _sessionSamples = std::make_shared<std::vector<TelemetrySample>>(std::move(session.samples));
  emit samplesCleared();
  emit changed();
}

// --- replay ---

void LiveSession::startReplay(std::shared_ptr<const ReplayRecording> recording, const QString& name) {
  if (_disposed || !recording || recording->samples.empty()) {
    return;
  }
  _noDataTimer.reset();
  // The source stops as it does when the user disconnects: an armed session ends, and a
  // recording keeps its buffer (and journal), so it can still be saved after the replay.
  if (_source->isRunning()) {
    _source->stop();
  }
  _sessionArmed = false;
  _syncJournal();
  _sessionStarted = false;
  _sessionOrigin.reset();
  _forgetLiveRecords();
  if (_replay) {
    _cancelSubscriptions();
    _replay->dispose();
  }
  _replay = std::make_unique<ReplayTelemetrySource>(std::move(recording), _clock);
  _replayName = name;
  connect(_replay.get(), &ReplayTelemetrySource::playbackChanged, this, [this] {
    if (!_disposed) emit changed();
  });
  _listenToSource();
  emit samplesCleared();
  emit changed();
  _replay->start();
}

void LiveSession::stopReplay() {
  if (!_replay) {
    return;
  }
  _cancelSubscriptions();
  _replay->dispose();
  _replay.reset();
  _replayName.clear();
  _forgetLiveRecords();
  _listenToSource();
  if (!_disposed) {
    emit samplesCleared();
    emit changed();
  }
}

void LiveSession::pauseReplay() {
  if (_replay && !_disposed) _replay->pause();
}

void LiveSession::resumeReplay() {
  if (_replay && !_disposed) _replay->resume();
}

void LiveSession::stepReplay() {
  if (_replay && !_disposed) _replay->step();
}

void LiveSession::setReplaySpeed(double speed) {
  if (_replay && !_disposed) _replay->setSpeed(speed);
}

void LiveSession::seekReplay(std::size_t index) {
  if (!_replay || _disposed) {
    return;
  }
  const std::vector<TelemetrySample>& samples = _replay->recording().samples;
  index = std::min(index, samples.size());
  // Events the replay queued before the jump belong to the old position: listening anew drops them.
  _listenToSource();
  const std::size_t shown = std::min(index, kLiveSampleLimit);
  _liveSamples.assign(samples.begin() + static_cast<std::ptrdiff_t>(index - shown),
                      samples.begin() + static_cast<std::ptrdiff_t>(index));
  if (index > 0) {
    _latestSample = samples[index - 1];
    _governor = governorReportOf(samples[index - 1]);
  } else {
    _latestSample.reset();
    _governor.reset();
  }
  emit samplesCleared();
  _replay->seek(index);
}

void LiveSession::_showNotice(const DashboardNotice& notice) {
  if (!_disposed) {
    _host.showNotice(notice);
  }
}

}  // namespace vorq
