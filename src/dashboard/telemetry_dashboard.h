#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "container/vorq_telemetry_file.h"
#include "dashboard/dashboard_choices.h"
#include "dashboard/dashboard_clock.h"
#include "dashboard/dashboard_host.h"
#include "dashboard/telemetry_source_factory.h"
#include "dashboard/vorq_file_loading.h"
#include "sources/telemetry_source.h"
#include "telemetry/device_identity.h"
#include "telemetry/flight_configuration.h"
#include "telemetry/governor_telemetry.h"
#include "telemetry/optical_telemetry.h"
#include "telemetry/telemetry_sample.h"
#include "telemetry/utc_time.h"

namespace vorq {

// The dashboard's controller: it owns the one current telemetry source, keeps the latest record
// of each kind, the live chart window and the recording session's buffer, and applies the
// session rules (arm, wait for the timer to leave safe, record, stop). It never touches a
// widget: screens read its state after every changed() and call its operations; what only a
// window can do goes through the host.
//
// Everything runs on one event loop; nothing here is locked.
class TelemetryDashboard : public QObject {
  Q_OBJECT

 public:
  // The live chart keeps this many of the latest recorded samples.
  static constexpr std::size_t kLiveSampleLimit = 300;
  // How long an armed session may wait for the timer to leave safe before the user is asked.
  static constexpr std::chrono::seconds kNoDataDelay{15};

  // Creates a simulator source, not started and not yet listened to (see initState). The
  // factory, clock and host must outlive the controller.
  TelemetryDashboard(TelemetrySourceFactory& sources, DashboardClock& clock, DashboardHost& host,
                     QObject* parent = nullptr);
  ~TelemetryDashboard() override;

  TelemetryDashboard(const TelemetryDashboard&) = delete;
  TelemetryDashboard& operator=(const TelemetryDashboard&) = delete;

  // --- state, read by the screens after each changed() ---
  [[nodiscard]] const TelemetrySource& source() const { return *_source; }
  [[nodiscard]] bool isSourceRunning() const { return _source->isRunning(); }
  [[nodiscard]] const std::vector<TelemetrySample>& liveSamples() const { return _liveSamples; }
  [[nodiscard]] const std::vector<TelemetrySample>& sessionSamples() const { return _sessionSamples; }
  [[nodiscard]] const std::optional<TelemetrySample>& latestSample() const { return _latestSample; }
  [[nodiscard]] const std::optional<DeviceIdentity>& identity() const { return _identity; }
  [[nodiscard]] const std::optional<FlightConfiguration>& configuration() const { return _configuration; }
  [[nodiscard]] const std::optional<GovernorTelemetry>& governor() const { return _governor; }
  [[nodiscard]] const std::optional<OpticalTelemetry>& optical() const { return _optical; }
  [[nodiscard]] SourceKind sourceKind() const { return _sourceKind; }
  [[nodiscard]] WorkspaceMode workspaceMode() const { return _workspaceMode; }
  [[nodiscard]] AudienceMode audienceMode() const { return _audienceMode; }
  [[nodiscard]] const QStringList& ports() const { return _ports; }
  [[nodiscard]] const std::optional<QString>& selectedPort() const { return _selectedPort; }
  [[nodiscard]] bool sessionArmed() const { return _sessionArmed; }
  [[nodiscard]] bool sessionStarted() const { return _sessionStarted; }
  [[nodiscard]] const std::optional<std::chrono::microseconds>& sessionOrigin() const { return _sessionOrigin; }
  [[nodiscard]] const std::optional<UtcTime>& sessionStartedAtUtc() const { return _sessionStartedAtUtc; }
  [[nodiscard]] const std::optional<VorqTelemetryFile>& openedFile() const { return _openedFile; }
  [[nodiscard]] int selectedSessionIndex() const { return _selectedSessionIndex; }
  // A chosen .vorq file is being read and decoded; the window shows that it is busy.
  [[nodiscard]] bool isOpeningVorqFile() const { return _openingVorqFile; }
  [[nodiscard]] bool isDisposed() const { return _disposed; }

  // --- operations ---
  // Once, when the screen is first shown: listens to the source, then lists the serial ports.
  void initState();
  // Starts or stops the source; a failing start becomes a notice.
  void toggleSource();
  // Arms a recording (only with a running source and a V4 identity).
  void startSession();
  void stopSession();
  // Empties the chart and the session buffer; a running recording begins a fresh timeline.
  void clearData();
  // Replaces the source by a new, stopped one of `kind`.
  void changeSource(SourceKind kind);
  // Replaces the source by a new, stopped serial source on `port`.
  void selectPort(const std::optional<QString>& port);
  void refreshPorts();
  // Asks where to save the recorded session and writes it there (nothing when it is empty).
  void exportSession();
  // Shows the folder of a saved file in the system file manager.
  void openContainingFolder(const QString& path);
  // Asks for a .vorq file, then reads and decodes it away from the event loop and shows it in
  // the flight viewer. A failed open changes nothing.
  void openVorqFile();
  // The same without the dialog, for a file named on the command line.
  void openVorqFileAt(const QString& path);
  void closeVorqFile();
  // The viewer's session drop-down; an index outside the opened file is ignored.
  void selectSession(int index);
  void showLiveTelemetry();
  void showFlightViewer();
  void setAudienceMode(AudienceMode mode);
  // Once, when the screen goes away: releases the subscriptions, the timer and the source.
  // Afterwards events, timers and answers to questions change nothing.
  void dispose();

 signals:
  // After every change of state; screens re-read whatever they show.
  void changed();

 private:
  void _listenToSource();
  void _cancelSubscriptions();
  void _replaceSource(SourceKind kind, const QString& port);
  void _forgetLiveRecords();

  void _onSample(const TelemetrySample& sample);
  void _onSampleError(const QString& message);
  void _onIdentity(const DeviceIdentity& identity);
  void _onConfiguration(const FlightConfiguration& configuration);
  void _onGovernor(const GovernorTelemetry& governor);
  void _onOptical(const OpticalTelemetry& optical);

  void _onNoDataTimeout();
  void _showNoDataWarning();
  void _showNotice(const Notice& notice);

  void _saveSessionTo(const QString& path);
  void _loadVorqFileInBackground(const QString& path);
  void _finishOpeningVorqFile(VorqFileLoadResult result);

  TelemetrySourceFactory& _sources;
  DashboardClock& _clock;
  DashboardHost& _host;

  std::unique_ptr<TelemetrySource> _source;
  // Bumped whenever the source is replaced or released. Each subscription carries the value it
  // was made with, so an event queued by a former source before its cancellation is ignored.
  unsigned _sourceGeneration = 0;
  QMetaObject::Connection _sampleSubscription;
  QMetaObject::Connection _sampleErrorSubscription;
  QMetaObject::Connection _identitySubscription;
  QMetaObject::Connection _configurationSubscription;
  QMetaObject::Connection _governorSubscription;
  QMetaObject::Connection _opticalSubscription;

  std::vector<TelemetrySample> _liveSamples;
  std::vector<TelemetrySample> _sessionSamples;
  std::optional<TelemetrySample> _latestSample;
  std::optional<DeviceIdentity> _identity;
  std::optional<FlightConfiguration> _configuration;
  std::optional<GovernorTelemetry> _governor;
  std::optional<OpticalTelemetry> _optical;
  SourceKind _sourceKind = SourceKind::simulator;
  WorkspaceMode _workspaceMode = WorkspaceMode::live;
  AudienceMode _audienceMode = AudienceMode::basic;
  QStringList _ports;
  std::optional<QString> _selectedPort;
  bool _sessionArmed = false;
  bool _sessionStarted = false;
  std::optional<std::chrono::microseconds> _sessionOrigin;
  std::optional<UtcTime> _sessionStartedAtUtc;
  std::unique_ptr<OneShotTimer> _noDataTimer;
  std::optional<VorqTelemetryFile> _openedFile;
  int _selectedSessionIndex = 0;
  bool _openingVorqFile = false;
  // Reads and decodes a chosen file; it only ever touches its own copy of the path and hands
  // the result back through the event loop. Joined before the controller goes away.
  std::thread _vorqFileLoader;
  bool _disposed = false;
};

}  // namespace vorq
