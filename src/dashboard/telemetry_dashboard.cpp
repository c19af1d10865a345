#include "dashboard/telemetry_dashboard.h"

#include <QPointer>
#include <exception>

namespace vorq {

TelemetryDashboard::TelemetryDashboard(TelemetrySourceFactory& sources, DashboardClock& clock, DashboardHost& host,
                                       QObject* parent)
    : QObject(parent),
      _sources(sources),
      _clock(clock),
      _host(host),
      _source(sources.create(SourceKind::simulator, QString())) {}

TelemetryDashboard::~TelemetryDashboard() {
  dispose();
  // A file still being decoded finishes first; its result is then dropped with this object.
  if (_vorqFileLoader.joinable()) {
    _vorqFileLoader.join();
  }
}

void TelemetryDashboard::initState() {
  _listenToSource();
  refreshPorts();
}

// --- source subscriptions ---

void TelemetryDashboard::_listenToSource() {
  _cancelSubscriptions();
  TelemetrySource* source = _source.get();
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

void TelemetryDashboard::_cancelSubscriptions() {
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

void TelemetryDashboard::_onSample(const TelemetrySample& sample) {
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
  // The governor report is matched on the device time, so it must be merged before re-basing.
  TelemetrySample merged =
      sample.withGovernor(_governor).withOptical(_optical).withElapsed(sample.elapsed - *_sessionOrigin);
  _liveSamples.push_back(merged);
  _sessionSamples.push_back(merged);
  if (_liveSamples.size() > kLiveSampleLimit) {
    _liveSamples.erase(_liveSamples.begin());
  }
  _latestSample = merged;
  emit changed();
}

void TelemetryDashboard::_onSampleError(const QString& message) {
  _showNotice({.text = QStringLiteral("Error de telemetría: ") + message, .kind = Notice::Kind::failure});
}

void TelemetryDashboard::_onIdentity(const DeviceIdentity& identity) {
  _identity = identity;
  emit changed();
}

void TelemetryDashboard::_onConfiguration(const FlightConfiguration& configuration) {
  _configuration = configuration;
  emit changed();
}

void TelemetryDashboard::_onGovernor(const GovernorTelemetry& governor) {
  // A report from before the recording began would otherwise leak into its first sample.
  if (!_sessionArmed || !_sessionStarted) {
    return;
  }
  _governor = governor;
  emit changed();
}

void TelemetryDashboard::_onOptical(const OpticalTelemetry& optical) {
  _optical = optical;
  emit changed();
}

// --- session ---

void TelemetryDashboard::startSession() {
  if (_disposed || !_source->isRunning() || !_identity || !_identity->isV4()) {
    return;
  }
  _noDataTimer.reset();
  _sessionArmed = true;
  _sessionStarted = false;
  _sessionOrigin.reset();
  _sessionStartedAtUtc.reset();
  _liveSamples.clear();
  _sessionSamples.clear();
  _latestSample.reset();
  _governor.reset();
  emit changed();
  _noDataTimer = _clock.startOneShot(kNoDataDelay, [this] { _onNoDataTimeout(); });
}

void TelemetryDashboard::_onNoDataTimeout() {
  if (!_disposed && _sessionArmed && !_sessionStarted) {
    _showNoDataWarning();
  }
}

void TelemetryDashboard::_showNoDataWarning() {
  const Question question{
      .title = QStringLiteral("El ciclo no ha comenzado"),
      .text = QStringLiteral("Han pasado 15 segundos desde que se armó la sesión y el Timer continúa en estado "
                             "seguro. ¿Quieres continuar esperando?"),
      .declineLabel = QStringLiteral("Parar"),
      .acceptLabel = QStringLiteral("Continuar"),
  };
  // The host may answer long after we are gone; the guard turns a late answer into nothing.
  _host.askQuestion(question, [self = QPointer<TelemetryDashboard>(this)](bool keepWaiting) {
    TelemetryDashboard* dashboard = self.data();
    if (keepWaiting || dashboard == nullptr || dashboard->_disposed || !dashboard->_sessionArmed) {
      return;
    }
    dashboard->stopSession();
  });
}

void TelemetryDashboard::stopSession() {
  _noDataTimer.reset();
  _sessionArmed = false;
  // A stopped recording stays on the chart and can still be saved: nothing else changes.
  if (!_disposed) {
    emit changed();
  }
}

void TelemetryDashboard::clearData() {
  if (_disposed) {
    return;
  }
  // Armed and started stay: during a recording the next sample starts a fresh timeline.
  _liveSamples.clear();
  _sessionSamples.clear();
  _latestSample.reset();
  _governor.reset();
  _sessionOrigin.reset();
  _sessionStartedAtUtc.reset();
  emit changed();
  _showNotice(
      {.text = QStringLiteral("Gráfica y datos de sesión eliminados"), .duration = std::chrono::milliseconds(4000)});
}

// --- source control ---

void TelemetryDashboard::toggleSource() {
  if (_disposed) {
    return;
  }
  try {
    if (_source->isRunning()) {
      _noDataTimer.reset();
      _source->stop();
      _sessionArmed = false;
      _sessionStarted = false;
      _sessionOrigin.reset();
      _forgetLiveRecords();
      // The last recording and its start time stay, so it can still be saved after disconnecting.
      emit changed();
    } else {
      _liveSamples.clear();
      _sessionSamples.clear();
      _forgetLiveRecords();
      emit changed();
      _source->start();
      emit changed();
    }
  } catch (const std::exception& error) {
    _showNotice({.text = QStringLiteral("No se pudo abrir el puerto: ") + QString::fromUtf8(error.what()),
                 .kind = Notice::Kind::failure});
  }
}

void TelemetryDashboard::changeSource(SourceKind kind) {
  if (_disposed || kind == _sourceKind) {
    return;
  }
  _sourceKind = kind;
  _replaceSource(kind, _selectedPort.value_or(QString()));
}

void TelemetryDashboard::selectPort(const std::optional<QString>& port) {
  if (_disposed || !port || port == _selectedPort) {
    return;
  }
  // The kind is left alone: the port list is offered only with the serial kind.
  _selectedPort = port;
  _replaceSource(SourceKind::serial, *port);
}

void TelemetryDashboard::_replaceSource(SourceKind kind, const QString& port) {
  _noDataTimer.reset();
  _cancelSubscriptions();
  // The old source lets go of its port or socket before the new one is made.
  _source->dispose();
  _source = _sources.create(kind, port);
  _sessionArmed = false;
  _sessionStarted = false;
  _sessionOrigin.reset();
  _forgetLiveRecords();
  // The session buffer and its start time stay: a finished recording can still be saved.
  _listenToSource();
  emit changed();
}

void TelemetryDashboard::_forgetLiveRecords() {
  _liveSamples.clear();
  _latestSample.reset();
  _identity.reset();
  _configuration.reset();
  _governor.reset();
  _optical.reset();
}

void TelemetryDashboard::refreshPorts() {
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

// --- workspace and audience ---

void TelemetryDashboard::showLiveTelemetry() {
  if (_disposed || _workspaceMode == WorkspaceMode::live) {
    return;
  }
  _workspaceMode = WorkspaceMode::live;
  emit changed();
}

void TelemetryDashboard::showFlightViewer() {
  if (_disposed || _workspaceMode == WorkspaceMode::viewer) {
    return;
  }
  _workspaceMode = WorkspaceMode::viewer;
  emit changed();
}

void TelemetryDashboard::setAudienceMode(AudienceMode mode) {
  if (_disposed || _audienceMode == mode) {
    return;
  }
  _audienceMode = mode;
  emit changed();
}

// --- lifetime ---

void TelemetryDashboard::dispose() {
  if (_disposed) {
    return;
  }
  _disposed = true;
  _cancelSubscriptions();
  _noDataTimer.reset();
  _source->dispose();
}

void TelemetryDashboard::_showNotice(const Notice& notice) {
  if (!_disposed) {
    _host.showNotice(notice);
  }
}

}  // namespace vorq
