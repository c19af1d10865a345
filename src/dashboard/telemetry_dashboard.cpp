#include "dashboard/telemetry_dashboard.h"

namespace vorq {

TelemetryDashboard::TelemetryDashboard(TelemetrySourceFactory& sources, DashboardClock& clock, DashboardHost& host,
                                       QObject* parent)
    : QObject(parent), _live(sources, clock, host), _flight(host), _comparison(host), _replayOpening(host) {
  connect(&_flight, &OpenedFlight::fileChanged, this, [this] {
    if (_flight.file()) {
      showFlightViewer();
    }
  });
  // The reference is the session on screen: showing another one ends the comparison.
  connect(&_flight, &OpenedFlight::fileChanged, &_comparison, &FlightComparison::clear);
  connect(&_flight, &OpenedFlight::sessionSelected, &_comparison, &FlightComparison::clear);
  connect(&_replayOpening, &ReplayFileOpening::opened, this,
          [this](std::shared_ptr<const ReplayRecording> recording, const QString& name) {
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
    _comparison.addSessionOf(*_flight.file(), _flight.selectedSessionIndex(), index);
  }
}

void TelemetryDashboard::compareWithFile() {
  if (!_disposed && _flight.file()) {
    _comparison.addFromFile(*_flight.file(), _flight.selectedSessionIndex());
  }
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
