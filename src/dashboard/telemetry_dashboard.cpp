/*
 * Wires the controller's parts together at construction. Opening a flight file switches to the
 * viewer and clears any comparison. A queued multi-session comparison resumes once its reference
 * file opens, and a replay that opens starts in the live workspace. Every operation checks the
 * disposed flag first, and view choices emit a signal only when the value really changes.
 */
#include "dashboard/telemetry_dashboard.h"

namespace vorq {

TelemetryDashboard::TelemetryDashboard(TelemetrySourceFactory& sources, DashboardClock& clock, DashboardHost& host,
                                       QObject* parent)
    : QObject(parent),
      _host(host),
      _live(sources, clock, host),
      _flight(host),
      _comparison(host),
      _replayOpening(host) {
  // Only a file that is now open switches the workspace; a fileChanged with no file leaves the
  // workspace as it is.
  connect(&_flight, &OpenedFlight::fileChanged, this, [this] {
    if (_flight.file()) {
      showFlightViewer();
    }
  });
  // The reference is the session on screen: showing another one ends the comparison.
  connect(&_flight, &OpenedFlight::fileChanged, &_comparison, &FlightComparison::clear);
  connect(&_flight, &OpenedFlight::sessionSelected, &_comparison, &FlightComparison::clear);
  // After the clear above: the comparison asked for starts on the file just opened.
  connect(&_flight, &OpenedFlight::fileChanged, this, &TelemetryDashboard::_comparePending);
  // A failed open of the reference drops the queued sessions, so a later unrelated open does not
  // compare against them.
  connect(&_flight, &OpenedFlight::openFailed, this, [this] { _pendingComparison.clear(); });
  connect(&_replayOpening, &ReplayFileOpening::opened, this,
          [this](std::shared_ptr<const ReplayRecording> recording, const QString& name) {
            // The opening may answer after dispose; the recording is then dropped.
            if (_disposed) return;
            _live.startReplay(std::move(recording), name);
            showLiveTelemetry();
          });
}

TelemetryDashboard::~TelemetryDashboard() {
  dispose();
}

void TelemetryDashboard::compareWithSession(int index) {
  if (!_disposed && _flight.file()) {
    _comparison.addSessionOf(_flight, index);
  }
}

void TelemetryDashboard::compareWithFile() {
  if (!_disposed && _flight.file()) {
    _comparison.addFromFile(_flight);
  }
}

void TelemetryDashboard::compareSessions(std::vector<SessionReference> sessions) {
  // Ignored while a file is opening, so the queue cannot be replaced under an open already in
  // flight.
  if (_disposed || sessions.empty() || _flight.isOpening()) {
    return;
  }
  const SessionReference reference = sessions.front();
  // Example: sessions {A, B, C} opens A now and queues B and C for when A is on screen.
  _pendingComparison.assign(sessions.begin() + 1, sessions.end());
  // An empty id means the reference names no session, which turns off the check in
  // _comparePending.
  _pendingReferenceId = reference.sessionId.value_or(std::string());
  _flight.openVorqFileAt(reference.path, reference.sessionId);
}

void TelemetryDashboard::_comparePending() {
  // Taken out first so the queue is empty whatever happens below, and a later fileChanged finds
  // nothing to compare.
  std::vector<SessionReference> pending = std::move(_pendingComparison);
  _pendingComparison.clear();
  const auto& file = _flight.file();
  if (pending.empty() || !file) {
    return;
  }
  // The file may no longer hold the session asked for; then it opened on its first, which is
  // not what the user meant to compare against.
  const std::string& shownId = file->sessions.at(static_cast<std::size_t>(_flight.selectedSessionIndex())).id;
  if (!_pendingReferenceId.empty() && shownId != _pendingReferenceId) {
    _host.showNotice(
        {.text = QStringLiteral("El archivo %1 ya no contiene la sesión %2: no se ha comparado nada")
                     .arg(QString::fromStdString(file->fileName), QString::fromStdString(_pendingReferenceId)),
         .kind = DashboardNotice::Kind::failure});
    return;
  }
  _comparison.addSessionsAt(_flight, std::move(pending));
}

void TelemetryDashboard::showLiveTelemetry() {
  _showWorkspace(WorkspaceMode::live);
}

void TelemetryDashboard::showFlightViewer() {
  _showWorkspace(WorkspaceMode::viewer);
}

void TelemetryDashboard::_showWorkspace(WorkspaceMode mode) {
  if (_disposed || _workspaceMode == mode) {
    return;
  }
  _workspaceMode = mode;
  emit workspaceChanged();
}

void TelemetryDashboard::setAudienceMode(AudienceMode mode) {
  if (_disposed || _audienceMode == mode) {
    return;
  }
  _audienceMode = mode;
  emit audienceChanged();
}

void TelemetryDashboard::dispose() {
  if (_disposed) {
    return;
  }
  _disposed = true;
  _live.dispose();
  _flight.dispose();
  _comparison.dispose();
  _replayOpening.dispose();
}

}  // namespace vorq
