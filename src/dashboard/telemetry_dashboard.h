#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "dashboard/dashboard_choices.h"
#include "dashboard/dashboard_clock.h"
#include "dashboard/dashboard_host.h"
#include "dashboard/live_session.h"
#include "dashboard/opened_flight.h"
#include "dashboard/telemetry_source_factory.h"

namespace vorq {

// The dashboard's controller: its two documents, the live session and the opened flight, and
// the user's view choices (which workspace is shown, for which audience). Each screen listens
// to the document it shows; the operations the screens call are here, by the names the window
// knows them by, and hand on to the document they concern.
class TelemetryDashboard : public QObject {
  Q_OBJECT

 public:
  // The factory, clock and host must outlive the controller.
  TelemetryDashboard(TelemetrySourceFactory& sources, DashboardClock& clock, DashboardHost& host,
                     QObject* parent = nullptr);
  ~TelemetryDashboard() override;

  TelemetryDashboard(const TelemetryDashboard&) = delete;
  TelemetryDashboard& operator=(const TelemetryDashboard&) = delete;

  [[nodiscard]] LiveSession& live() { return _live; }
  [[nodiscard]] const LiveSession& live() const { return _live; }
  [[nodiscard]] OpenedFlight& flight() { return _flight; }
  [[nodiscard]] const OpenedFlight& flight() const { return _flight; }
  [[nodiscard]] WorkspaceMode workspaceMode() const { return _workspaceMode; }
  [[nodiscard]] AudienceMode audienceMode() const { return _audienceMode; }
  [[nodiscard]] bool isDisposed() const { return _disposed; }

  // --- operations ---
  // Once, when the screen is first shown: listens to the source, then lists the serial ports.
  void initState() { _live.initState(); }
  void toggleSource() { _live.toggleSource(); }
  void startSession() { _live.startSession(); }
  void stopSession() { _live.stopSession(); }
  void clearData() { _live.clearData(); }
  void changeSource(SourceKind kind) { _live.changeSource(kind); }
  void selectPort(const std::optional<QString>& port) { _live.selectPort(port); }
  void refreshPorts() { _live.refreshPorts(); }
  void exportSession() { _live.exportSession(); }
  void openContainingFolder(const QString& path) { _live.openContainingFolder(path); }
  // A file that opens is shown in the flight viewer.
  void openVorqFile() { _flight.openVorqFile(); }
  void openVorqFileAt(const QString& path) { _flight.openVorqFileAt(path); }
  void closeVorqFile() { _flight.closeVorqFile(); }
  void selectSession(int index) { _flight.selectSession(index); }
  void showLiveTelemetry();
  void showFlightViewer();
  void setAudienceMode(AudienceMode mode);
  // Once, when the screen goes away: releases the source, abandons a decode still running.
  // Afterwards events, timers and answers to questions change nothing.
  void dispose();

 signals:
  void workspaceChanged();
  void audienceChanged();

 private:
  void _showWorkspace(WorkspaceMode mode);

  LiveSession _live;
  OpenedFlight _flight;
  WorkspaceMode _workspaceMode = WorkspaceMode::live;
  AudienceMode _audienceMode = AudienceMode::basic;
  bool _disposed = false;
};

}  // namespace vorq
