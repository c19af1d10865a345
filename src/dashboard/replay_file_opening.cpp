/*
 * Reads a .vorq file on a detached thread and hands the outcome back through the Qt event loop, by
 * way of a shared link whose owner pointer dispose() clears under the link's mutex. A file of one
 * session is turned into a replay recording on that same thread. Any other file is kept whole, and
 * the host is asked which session to play; a second thread then converts the chosen session. _link
 * stays set from open() until a recording is emitted, the load fails or the question is cancelled,
 * so only one opening runs at a time.
 */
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

// On failure both recording and file are null and failureNotice carries the text; on success
// exactly one of the two is set.
struct ReplayFileOpening::Outcome {
  QString name;
  std::shared_ptr<const ReplayRecording> recording;
  // A file of several sessions, kept until the user has chosen one.
  std::shared_ptr<const VorqTelemetryFile> file;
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
    // The dialog may answer after the object is gone, and QPointer then reads null; open() checks
    // disposal and a running load again itself.
    if (self != nullptr && path) {
      self->open(*path);
    }
  });
}

void ReplayFileOpening::_post(const std::shared_ptr<Link>& link, std::shared_ptr<Outcome> outcome) {
  // The lock is held across the post, so dispose() cannot clear owner between the check and the
  // queued call.
  const std::lock_guard lock(link->mutex);
  if (link->owner != nullptr) {
    QMetaObject::invokeMethod(
        link->owner, [owner = link->owner, outcome] { owner->_finish(*outcome); }, Qt::QueuedConnection);
  }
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
    auto outcome = std::make_shared<Outcome>(Outcome{.name = loaded.displayName,
                                                     .recording = nullptr,
                                                     .file = nullptr,
                                                     .failureNotice = std::move(loaded.failureNotice)});
    // One session needs no question, so it is converted here; a file of none or several is kept
    // for _askForSession.
    if (loaded.file && loaded.file->sessions.size() == 1) {
      outcome->recording = std::make_shared<const ReplayRecording>(replayRecording(loaded.file->sessions.front()));
    } else if (loaded.file) {
      outcome->file = std::make_shared<const VorqTelemetryFile>(std::move(*loaded.file));
    }
    _post(link, outcome);
  }).detach();
}

void ReplayFileOpening::_finish(const Outcome& outcome) {
  if (_disposed) {
    _link.reset();
    return;
  }
  // _link is kept while the user chooses, so isOpening() stays true and a further open() is
  // refused.
  if (outcome.file) {
    _askForSession(outcome.file, outcome.name);
    return;
  }
  _link.reset();
  // Neither a file nor a recording means the load failed.
  if (!outcome.recording) {
    _host.showNotice({.text = outcome.failureNotice, .kind = DashboardNotice::Kind::failure});
    return;
  }
  emit opened(outcome.recording, outcome.name);
}

void ReplayFileOpening::_askForSession(std::shared_ptr<const VorqTelemetryFile> file, const QString& name) {
  std::vector<SessionOption> options;
  for (const VorqTelemetrySession& session : file->sessions) {
    options.push_back(
        {.id = QString::fromStdString(session.id), .startedAtUtc = session.startedAtUtc, .duration = session.duration});
  }
  _host.chooseSessionToReplay(name, options,
                              [self = QPointer<ReplayFileOpening>(this), file, name](std::optional<int> index) {
                                ReplayFileOpening* opening = self.data();
                                if (opening == nullptr || opening->_disposed) {
                                  return;
                                }
                                if (!index || *index < 0 || static_cast<std::size_t>(*index) >= file->sessions.size()) {
                                  // Cancelled: the decoded file is let go and another may be chosen.
                                  opening->_link.reset();
                                  return;
                                }
                                // The link stays set, so the conversion's outcome reaches _finish,
                                // and only there does the opening end.
                                opening->_convert(file, *index, name);
                              });
}

void ReplayFileOpening::_convert(std::shared_ptr<const VorqTelemetryFile> file, int index, const QString& name) {
  // Without a link the outcome would have nowhere to go, so no conversion is started.
  if (!_link) {
    return;
  }
  // The thread shares the same link, so a dispose() during conversion still stops its post.
  std::thread([link = _link, file = std::move(file), index, name] {
    auto outcome =
        std::make_shared<Outcome>(Outcome{.name = name,
                                          .recording = std::make_shared<const ReplayRecording>(
                                              replayRecording(file->sessions[static_cast<std::size_t>(index)])),
                                          .file = nullptr,
                                          .failureNotice = {}});
    _post(link, outcome);
  }).detach();
}

void ReplayFileOpening::dispose() {
  // Set first, so an outcome already queued is dropped by _finish.
  _disposed = true;
  if (_link) {
    const std::lock_guard lock(_link->mutex);
    _link->owner = nullptr;
  }
  _link.reset();
}

}  // namespace vorq
