#include "dashboard/replay_file_opening.h"

#include <QPointer>
#include <mutex>
#include <thread>

#include "dashboard/session_file_names.h"
#include "dashboard/vorq_file_loading.h"

namespace vorq {

// Shared with the decoding thread, which posts its outcome only under the lock and only while
// `owner` is set; the owner clears it under the same lock before it goes away.
struct ReplayFileOpening::Link {
  std::mutex mutex;
  ReplayFileOpening* owner = nullptr;
};

struct ReplayFileOpening::Outcome {
  QString name;
  std::shared_ptr<const ReplayRecording> recording;
  QString failureNotice;
};

ReplayFileOpening::ReplayFileOpening(DashboardHost& host, QObject* parent) : QObject(parent), _host(host) {}

ReplayFileOpening::~ReplayFileOpening() {
  dispose();
}

void ReplayFileOpening::chooseAndOpen() {
  if (_disposed || isOpening()) {
    return;
  }
  _host.chooseOpenPath(vorqFileFilter(), [self = QPointer<ReplayFileOpening>(this)](std::optional<QString> path) {
    if (self != nullptr && path) {
      self->open(*path);
    }
  });
}

void ReplayFileOpening::open(const QString& path) {
  if (_disposed || isOpening()) {
    return;
  }
  _link = std::make_shared<Link>();
  _link->owner = this;
  // Detached: a large file may still be decoding when the window closes, which does not wait.
  std::thread([link = _link, path] {
    VorqFileLoadResult loaded = loadVorqFile(path);
    auto outcome = std::make_shared<Outcome>(
        Outcome{.name = loaded.displayName, .recording = nullptr, .failureNotice = std::move(loaded.failureNotice)});
    if (loaded.file) {
      outcome->recording = std::make_shared<const ReplayRecording>(replayRecording(loaded.file->sessions.front()));
    }
    const std::lock_guard lock(link->mutex);
    if (link->owner != nullptr) {
      QMetaObject::invokeMethod(
          link->owner, [owner = link->owner, outcome] { owner->_finish(*outcome); }, Qt::QueuedConnection);
    }
  }).detach();
}

void ReplayFileOpening::_finish(const Outcome& outcome) {
  _link.reset();
  if (_disposed) {
    return;
  }
  if (!outcome.recording) {
    _host.showNotice({.text = outcome.failureNotice, .kind = DashboardNotice::Kind::failure});
    return;
  }
  emit opened(outcome.recording, outcome.name);
}

void ReplayFileOpening::dispose() {
  _disposed = true;
  if (_link) {
    const std::lock_guard lock(_link->mutex);
    _link->owner = nullptr;
  }
  _link.reset();
}

}  // namespace vorq
