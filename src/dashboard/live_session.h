#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "dashboard/dashboard_choices.h"
#include "dashboard/dashboard_clock.h"
#include "dashboard/dashboard_host.h"
#include "dashboard/session_file_writing.h"
#include "dashboard/telemetry_source_factory.h"
#include "recovery/recovered_session.h"
#include "sources/telemetry_source.h"
#include "telemetry/device_identity.h"
#include "telemetry/flight_configuration.h"
#include "telemetry/governor_telemetry.h"
#include "telemetry/optical_telemetry.h"
#include "telemetry/telemetry_sample.h"
#include "telemetry/utc_time.h"

namespace vorq {

class RecoveryJournalWriter;

// The live workspace's document: the one current telemetry source and its subscriptions, the
// latest record of each kind, the live chart window and the recording's buffer, and the session
// rules (arm, wait for the timer to leave safe, record, stop). It never touches a widget; what
// only a window can do goes through the host.
//
// Everything runs on one event loop; the only other thread is a save's encoder, which reads a
// part of the buffer that the loop no longer changes (see _appendToSession).
class LiveSession : public QObject {
  Q_OBJECT

 public:
  // The live chart keeps this many of the latest recorded samples.
  static constexpr std::size_t kLiveSampleLimit = 300;
  // How long an armed session may wait for the timer to leave safe before the user is asked.
  static constexpr std::chrono::seconds kNoDataDelay{15};

  // Creates a simulator source, not started and not yet listened to (see initState). The
  // factory, clock and host must outlive the session.
  LiveSession(TelemetrySourceFactory& sources, DashboardClock& clock, DashboardHost& host, QObject* parent = nullptr);
  // Waits for a save that is still writing: the user asked for that file.
  ~LiveSession() override;

  LiveSession(const LiveSession&) = delete;
  LiveSession& operator=(const LiveSession&) = delete;

  // --- state, read after changed() ---
  [[nodiscard]] const TelemetrySource& source() const { return *_source; }
  [[nodiscard]] bool isSourceRunning() const { return _source->isRunning(); }
  [[nodiscard]] const std::vector<TelemetrySample>& liveSamples() const { return _liveSamples; }
  [[nodiscard]] const std::vector<TelemetrySample>& sessionSamples() const { return *_sessionSamples; }
  [[nodiscard]] const std::optional<TelemetrySample>& latestSample() const { return _latestSample; }
  [[nodiscard]] const std::optional<DeviceIdentity>& identity() const { return _identity; }
  [[nodiscard]] const std::optional<FlightConfiguration>& configuration() const { return _configuration; }
  [[nodiscard]] const std::optional<GovernorTelemetry>& governor() const { return _governor; }
  [[nodiscard]] const std::optional<OpticalTelemetry>& optical() const { return _optical; }
  [[nodiscard]] SourceKind sourceKind() const { return _sourceKind; }
  [[nodiscard]] const QStringList& ports() const { return _ports; }
  [[nodiscard]] const std::optional<QString>& selectedPort() const { return _selectedPort; }
  [[nodiscard]] bool sessionArmed() const { return _sessionArmed; }
  [[nodiscard]] bool sessionStarted() const { return _sessionStarted; }
  [[nodiscard]] const std::optional<std::chrono::microseconds>& sessionOrigin() const { return _sessionOrigin; }
  [[nodiscard]] const std::optional<UtcTime>& sessionStartedAtUtc() const { return _sessionStartedAtUtc; }
  // A save chosen in the dialog is being encoded and written.
  [[nodiscard]] bool isSaving() const { return _saving; }
  // The recording holds samples that no save has written yet.
  [[nodiscard]] bool hasUnsavedSamples() const { return _sessionSamples->size() > _savedSampleCount; }
  [[nodiscard]] bool isDisposed() const { return _disposed; }

  // --- operations ---
  // Once: listens to the source, then lists the serial ports.
  void initState();
  // From now on every recording is also kept, sample by sample, in a recovery journal in
  // `folder`, until it is saved or cleared. Without a folder nothing is journaled.
  void keepRecoveryJournalsIn(std::filesystem::path folder);
  // Makes a recording a crash left behind the recorded session, ready to save, with the source
  // stopped. Its journal at `journal` goes once the session is saved or cleared.
  void restoreRecovered(RecoveredSession session, std::filesystem::path journal);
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
  // Asks where to save the recorded session, then encodes and writes it away from the event
  // loop; a notice tells how it went. Nothing happens when the buffer is empty or a save is
  // still running. `done`, when given, learns whether the file was written (false also when the
  // user cancelled or nothing could be saved).
  void exportSession(std::function<void(bool saved)> done = {});
  // Writes the recorded session to `path` now, on this thread. Returns the user's sentence
  // saying why nothing was written, or nothing when the file is in place.
  [[nodiscard]] std::optional<QString> saveTo(const QString& path);
  // The user chose to lose the recording (leaving without saving): its journal goes too.
  void discardRecording();
  // Shows the folder of a saved file in the system file manager.
  void openContainingFolder(const QString& path);
  // Releases the subscriptions, the timer and the source. Afterwards events, timers and answers
  // to questions change nothing.
  void dispose();

 signals:
  // After every change of state, appended samples included.
  void changed();
  // Just before changed(): one sample was added at the end of liveSamples() and sessionSamples()
  // (and the oldest live sample may have left the window).
  void samplesAppended();
  // Just before changed(): the sample buffers were emptied.
  void samplesCleared();

 private:
  void _listenToSource();
  void _cancelSubscriptions();
  void _replaceSource(SourceKind kind, const QString& port);
  void _forgetLiveRecords();
  void _clearSamples();
  void _appendToSession(const TelemetrySample& sample);

  void _onSample(const TelemetrySample& sample);
  void _onSampleError(const QString& message);
  void _onIdentity(const DeviceIdentity& identity);
  void _onConfiguration(const FlightConfiguration& configuration);
  void _onGovernor(const GovernorTelemetry& governor);
  void _onOptical(const OpticalTelemetry& optical);

  void _onNoDataTimeout();
  void _showNoDataWarning();
  void _showNotice(const DashboardNotice& notice);

  [[nodiscard]] SessionFileContent _fileContent() const;
  void _saveInBackground(const QString& path, std::function<void(bool saved)> done);
  void _finishSaving(const QString& path, const std::optional<QString>& failure, std::uint64_t generation,
                     std::size_t savedCount, const std::function<void(bool saved)>& done);
  void _recordSaved(std::uint64_t generation, std::size_t savedCount);
  void _showSavedNotice(const QString& path);

  void _journal(const TelemetrySample& sample);
  void _syncJournal();
  void _dropJournal();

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
  // Shared with a running save's encoder, which reads the samples that were there when the
  // save began; see _appendToSession and _clearSamples for how the loop leaves them alone.
  std::shared_ptr<std::vector<TelemetrySample>> _sessionSamples;
  std::optional<TelemetrySample> _latestSample;
  std::optional<DeviceIdentity> _identity;
  std::optional<FlightConfiguration> _configuration;
  std::optional<GovernorTelemetry> _governor;
  std::optional<OpticalTelemetry> _optical;
  SourceKind _sourceKind = SourceKind::simulator;
  QStringList _ports;
  std::optional<QString> _selectedPort;
  bool _sessionArmed = false;
  bool _sessionStarted = false;
  std::optional<std::chrono::microseconds> _sessionOrigin;
  std::optional<UtcTime> _sessionStartedAtUtc;
  std::unique_ptr<OneShotTimer> _noDataTimer;
  bool _saving = false;
  // Bumped whenever the recording is emptied, so that a save that began before knows that what
  // it wrote is no longer the recording.
  std::uint64_t _bufferGeneration = 0;
  // How many of the recording's first samples a save has written.
  std::size_t _savedSampleCount = 0;
  // Where the recording goes sample by sample while it grows (empty: nowhere), and the
  // journal receiving it; or, for a restored recording, the journal it came from.
  std::filesystem::path _recoveryFolder;
  std::unique_ptr<RecoveryJournalWriter> _journalWriter;
  std::filesystem::path _restoredJournal;
  bool _journalFailureShown = false;
  // A restored recording keeps the source it was recorded from.
  std::optional<std::string> _restoredSourceType;
  std::optional<std::string> _restoredPort;
  // Encodes and writes one save; it hands its outcome back through the event loop and is joined
  // before the session goes away.
  std::thread _saver;
  bool _disposed = false;
};

}  // namespace vorq
