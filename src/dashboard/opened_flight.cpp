#include "dashboard/opened_flight.h"

#include <QPointer>
#include <algorithm>
#include <mutex>
#include <thread>

#include "dashboard/session_file_names.h"

namespace vorq {
// Shared by the document and its decoding thread. The thread posts its result only while
// holding the lock and only while `owner` is set; the document clears `owner` under the same
// lock before it goes away, so a post never reaches a destroyed object.
struct OpenedFlight::LoadLink {
  std::mutex mutex;
  OpenedFlight* owner = nullptr;
};

OpenedFlight::OpenedFlight(DashboardHost& host, QObject* parent) : QObject(parent), _host(host) {}

OpenedFlight::~OpenedFlight() {
  dispose();
}

int OpenedFlight::decodesRunning() {
  return BackgroundDecode::running();
}

void OpenedFlight::openVorqFile() {
  // One file at a time: a second request while one is being read would race the first.
  if (_disposed || _opening) {
    return;
  }
  _host.chooseOpenPath(vorqFileFilter(), [self = QPointer<OpenedFlight>(this)](std::optional<QString> path) {
    OpenedFlight* flight = self.data();
    if (flight != nullptr && path && !flight->_disposed && !flight->_opening) {
      flight->_sessionToSelect.reset();
      flight->_loadInBackground(*path);
    }
  });
}

void OpenedFlight::openVorqFileAt(const QString& path, const std::optional<std::string>& sessionId) {
  if (_disposed || _opening) {
    return;
  }
  _sessionToSelect = sessionId;
  _loadInBackground(path);
}

void OpenedFlight::_loadInBackground(const QString& path) {
  _opening = true;
  _load = std::make_shared<LoadLink>();
  _load->owner = this;
  emit openingChanged();
  // Detached: the window may close, and the program end, while a large file is still being
  // decoded; neither waits for it.
  std::thread([link = _load, path, counted = std::make_shared<BackgroundDecode>()] {
    auto result = std::make_shared<VorqFileLoadResult>(loadVorqFile(path));
    // The analysis of a largest flight takes a good part of a second: here, not in the window.
    auto analyses = std::make_shared<std::vector<FlightAnalysis>>();
    if (result->file) {
      for (const VorqTelemetrySession& session : result->file->sessions) {
        analyses->push_back(analyseSession(session));
      }
    }
    {
      const std::lock_guard lock(link->mutex);
      if (link->owner != nullptr) {
        QMetaObject::invokeMethod(
            link->owner,
            [owner = link->owner, result, analyses] {
              owner->_finishOpening(std::move(*result), std::move(*analyses));
            },
            Qt::QueuedConnection);
      }
    }
  }).detach();
}

void OpenedFlight::_finishOpening(VorqFileLoadResult result, std::vector<FlightAnalysis> analyses) {
  _opening = false;
  _load.reset();
  if (_disposed) {
    return;
  }
  if (!result.file) {
    emit openingChanged();
    _showNotice({.text = result.failureNotice, .kind = DashboardNotice::Kind::failure});
    emit openFailed();
    return;
  }
  // A failed open changes nothing; a successful one replaces the file and starts at the session
  // asked for, or at its first.
  _file = std::move(result.file);
  _analyses = std::move(analyses);
  _selectedSessionIndex = 0;
  if (_sessionToSelect) {
    const auto& sessions = _file->sessions;
    const auto wanted = std::find_if(sessions.begin(), sessions.end(), [&](const VorqTelemetrySession& session) {
      return session.id == *_sessionToSelect;
    });
    if (wanted != sessions.end()) {
      _selectedSessionIndex = static_cast<int>(wanted - sessions.begin());
    }
  }
  _sessionToSelect.reset();
  emit openingChanged();
  emit fileChanged();
  _showNotice({.text = QStringLiteral("Archivo Vorq abierto: ") + result.displayName});
}

void OpenedFlight::closeVorqFile() {
  if (_disposed || !_file) {
    return;
  }
  _file.reset();
  _analyses.clear();
  _selectedSessionIndex = 0;
  emit fileChanged();
}

void OpenedFlight::selectSession(int index) {
  if (_disposed || !_file || index < 0 || static_cast<std::size_t>(index) >= _file->sessions.size() ||
      index == _selectedSessionIndex) {
    return;
  }
  _selectedSessionIndex = index;
  emit sessionSelected();
}

void OpenedFlight::dispose() {
  _disposed = true;
  if (_load) {
    const std::lock_guard lock(_load->mutex);
    _load->owner = nullptr;
  }
  _load.reset();
}

void OpenedFlight::_showNotice(const DashboardNotice& notice) {
  if (!_disposed) {
    _host.showNotice(notice);
  }
}

}  // namespace vorq
