// The controller's session file actions: saving the recording, showing its folder, and opening
// and closing .vorq files for the flight viewer.

#include <QFileInfo>
#include <QPointer>
#include <exception>

#include "container/vorq_telemetry_exporter.h"
#include "dashboard/folder_opener.h"
#include "dashboard/session_file_names.h"
#include "dashboard/telemetry_dashboard.h"
#include "dashboard/whole_file.h"

namespace vorq {

void TelemetryDashboard::exportSession() {
  if (_disposed || _sessionSamples.empty()) {
    return;
  }
  const QString suggestedName = suggestedSessionFileName(_identity, _clock.localNow());
  // Telemetry keeps arriving while the dialog is open; the file gets the buffer as it is when
  // the user confirms.
  _host.chooseSavePath(suggestedName, vorqFileFilter(),
                       [self = QPointer<TelemetryDashboard>(this)](std::optional<QString> path) {
                         TelemetryDashboard* dashboard = self.data();
                         if (dashboard != nullptr && path) {
                           dashboard->_saveSessionTo(*path);
                         }
                       });
}

void TelemetryDashboard::_saveSessionTo(const QString& path) {
  const UtcTime startedAt = _sessionStartedAtUtc.value_or(_clock.utcNow());
  const std::optional<std::string> port = _sourceKind == SourceKind::serial && _selectedPort
                                              ? std::optional<std::string>(_selectedPort->toStdString())
                                              : std::nullopt;
  try {
    const std::vector<std::uint8_t> bytes = VorqTelemetryExporter::encode(
        _configuration, _identity, _sessionSamples, port, std::string(sessionSourceType(_sourceKind)), startedAt);
    writeWholeFileAtomically(path, bytes);
  } catch (const std::exception& error) {
    // The session buffer is untouched, so the user can simply try again elsewhere.
    _showNotice({.text = QStringLiteral("No se pudo guardar la sesión Vorq: ") + QString::fromUtf8(error.what()),
                 .kind = DashboardNotice::Kind::failure});
    return;
  }
  _showNotice({.text = QStringLiteral("Sesión Vorq guardada correctamente"),
               .action = DashboardNotice::Action{.label = QStringLiteral("Abrir carpeta"),
                                                 .run =
                                                     [self = QPointer<TelemetryDashboard>(this), path] {
                                                       if (TelemetryDashboard* dashboard = self.data()) {
                                                         dashboard->openContainingFolder(path);
                                                       }
                                                     }},
               .closable = true,
               .duration = std::chrono::milliseconds(5000)});
}

void TelemetryDashboard::openContainingFolder(const QString& path) {
  if (_disposed) {
    return;
  }
  if (const std::optional<QString> reason = _host.openFolder(QFileInfo(path).absolutePath())) {
    _showNotice({.text = folderNotShownNotice(path, *reason), .kind = DashboardNotice::Kind::failure});
  }
}

void TelemetryDashboard::openVorqFile() {
  // One file at a time: a second request while one is being read would race the first.
  if (_disposed || _openingVorqFile) {
    return;
  }
  _host.chooseOpenPath(vorqFileFilter(), [self = QPointer<TelemetryDashboard>(this)](std::optional<QString> path) {
    TelemetryDashboard* dashboard = self.data();
    if (dashboard != nullptr && path && !dashboard->_disposed && !dashboard->_openingVorqFile) {
      dashboard->_loadVorqFileInBackground(*path);
    }
  });
}

void TelemetryDashboard::openVorqFileAt(const QString& path) {
  if (_disposed || _openingVorqFile) {
    return;
  }
  _loadVorqFileInBackground(path);
}

void TelemetryDashboard::_loadVorqFileInBackground(const QString& path) {
  _openingVorqFile = true;
  emit changed();
  if (_vorqFileLoader.joinable()) {
    _vorqFileLoader.join();  // the previous load has already handed its result back
  }
  // A large file takes seconds to decode; the window keeps running meanwhile.
  _vorqFileLoader = std::thread([this, path] {
    auto result = std::make_shared<VorqFileLoadResult>(loadVorqFile(path));
    // Posted to the controller's own thread. The controller joins this thread before it is
    // destroyed, so it is alive here; if it is gone by the time the loop gets to the event,
    // Qt drops the event with it.
    QMetaObject::invokeMethod(
        this, [this, result] { _finishOpeningVorqFile(std::move(*result)); }, Qt::QueuedConnection);
  });
}

void TelemetryDashboard::_finishOpeningVorqFile(VorqFileLoadResult result) {
  _openingVorqFile = false;
  if (_disposed) {
    return;
  }
  if (result.file) {
    // A failed open changes nothing; a successful one replaces the file, first session, viewer.
    _openedFile = std::move(result.file);
    _selectedSessionIndex = 0;
    _workspaceMode = WorkspaceMode::viewer;
    emit changed();
    _showNotice({.text = QStringLiteral("Archivo Vorq abierto: ") + result.displayName});
  } else {
    emit changed();
    _showNotice({.text = result.failureNotice, .kind = DashboardNotice::Kind::failure});
  }
}

void TelemetryDashboard::closeVorqFile() {
  if (_disposed || !_openedFile) {
    return;
  }
  // The workspace stays: the viewer shows its empty state.
  _openedFile.reset();
  _selectedSessionIndex = 0;
  emit changed();
}

void TelemetryDashboard::selectSession(int index) {
  if (_disposed || !_openedFile || index < 0 || static_cast<std::size_t>(index) >= _openedFile->sessions.size() ||
      index == _selectedSessionIndex) {
    return;
  }
  _selectedSessionIndex = index;
  emit changed();
}

}  // namespace vorq
