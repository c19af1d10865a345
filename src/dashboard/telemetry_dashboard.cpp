#include "dashboard/telemetry_dashboard.h"

namespace vorq {

TelemetryDashboard::TelemetryDashboard(TelemetrySourceFactory& sources, DashboardClock& clock, DashboardHost& host,
                                       QObject* parent)
    : QObject(parent), _live(sources, clock, host), _flight(host) {
  connect(&_flight, &OpenedFlight::fileChanged, this, [this] {
    if (_flight.file()) {
      showFlightViewer();
    }
  });
}

TelemetryDashboard::~TelemetryDashboard() {
  dispose();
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
}

}  // namespace vorq
