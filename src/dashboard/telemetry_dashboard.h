#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "dashboard/dashboard_choices.h"
#include "dashboard/dashboard_clock.h"
#include "dashboard/dashboard_host.h"
#include "dashboard/flight_comparison.h"
#include "dashboard/live_session.h"
#include "dashboard/opened_flight.h"
#include "dashboard/replay_file_opening.h"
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
  [[nodiscard]] FlightComparison& comparison() { return _comparison; }
  [[nodiscard]] const FlightComparison& comparison() const { return _comparison; }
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
  void openVorqFileAt(const QString& path, const std::optional<std::string>& sessionId = std::nullopt) {
    _flight.openVorqFileAt(path, sessionId);
  }
  void closeVorqFile() { _flight.closeVorqFile(); }
  // Asks for a .vorq file and plays one of its sessions (the user picks which when it holds
  // several) in the live workspace, which is shown.
  void replayVorqFile() { _replayOpening.chooseAndOpen(); }
  void replayVorqFileAt(const QString& path) { _replayOpening.open(path); }
  void selectSession(int index) { _flight.selectSession(index); }
  // The comparison of the session shown with others: another session of the open file, or the
  // sessions of a file the user picks. Nothing happens without an open file.
  void compareWithSession(int index);
  void compareWithFile();
  // Opens the first session in the viewer and, once it is on screen, compares the others with
  // it (as the flight library's "Comparar selección" asks). A first file that fails to open
  // compares nothing.
  void compareSessions(std::vector<SessionReference> sessions);
  void setComparisonAlignment(ComparisonAlignment alignment) { _comparison.setAlignment(alignment); }
  void endComparison() { _comparison.clear(); }
  void removeComparedSession(std::size_t index) { _comparison.removeSession(index); }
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
  void _comparePending();

  DashboardHost& _host;
  LiveSession _live;
  OpenedFlight _flight;
  FlightComparison _comparison;
  ReplayFileOpening _replayOpening;
  // The sessions to compare with the one being opened for them, and its id.
  std::vector<SessionReference> _pendingComparison;
  std::string _pendingReferenceId;
  WorkspaceMode _workspaceMode = WorkspaceMode::live;
  AudienceMode _audienceMode = AudienceMode::basic;
  bool _disposed = false;
};

}  // namespace vorq
