#include "dashboard/opened_flight.h"

#include <QPointer>
#include <atomic>
#include <mutex>
#include <thread>

#include "dashboard/session_file_names.h"

namespace vorq {
namespace {

std::atomic<int> gDecodesRunning{0};

}  // namespace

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
  return gDecodesRunning.load();
}

void OpenedFlight::openVorqFile() {
  // One file at a time: a second request while one is being read would race the first.
  if (_disposed || _opening) {
    return;
  }
  _host.chooseOpenPath(vorqFileFilter(), [self = QPointer<OpenedFlight>(this)](std::optional<QString> path) {
    OpenedFlight* flight = self.data();
    if (flight != nullptr && path && !flight->_disposed && !flight->_opening) {
      flight->_loadInBackground(*path);
    }
  });
}

void OpenedFlight::openVorqFileAt(const QString& path) {
  if (_disposed || _opening) {
    return;
  }
  _loadInBackground(path);
}

void OpenedFlight::_loadInBackground(const QString& path) {
  _opening = true;
  _load = std::make_shared<LoadLink>();
  _load->owner = this;
  emit openingChanged();
  // Detached: the window may close, and the program end, while a large file is still being
  // decoded; neither waits for it.
  ++gDecodesRunning;
  std::thread([link = _load, path] {
    auto result = std::make_shared<VorqFileLoadResult>(loadVorqFile(path));
    {
      const std::lock_guard lock(link->mutex);
      if (link->owner != nullptr) {
        QMetaObject::invokeMethod(
            link->owner, [owner = link->owner, result] { owner->_finishOpening(std::move(*result)); },
            Qt::QueuedConnection);
      }
    }
    --gDecodesRunning;
  }).detach();
}

void OpenedFlight::_finishOpening(VorqFileLoadResult result) {
  _opening = false;
  _load.reset();
  if (_disposed) {
    return;
  }
  if (!result.file) {
    emit openingChanged();
    _showNotice({.text = result.failureNotice, .kind = DashboardNotice::Kind::failure});
    return;
  }
  // A failed open changes nothing; a successful one replaces the file and starts at its first
  // session.
  _file = std::move(result.file);
  _selectedSessionIndex = 0;
  emit openingChanged();
  emit fileChanged();
  _showNotice({.text = QStringLiteral("Archivo Vorq abierto: ") + result.displayName});
}

void OpenedFlight::closeVorqFile() {
  if (_disposed || !_file) {
    return;
  }
  _file.reset();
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
