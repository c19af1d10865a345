/*
 * Holds the sessions a flight viewer compares. It adds them either from the open file, at once, or
 * from other .vorq files read on a detached thread. Every add first puts the on-screen session in
 * as the reference at index 0. The thread's result comes back through a queued call to
 * _finishLoading, which applies the duplicate check and the six-session cap again. clear and
 * dispose null the shared LoadLink's owner under its mutex, so a result read too late is not
 * posted, and _loading blocks new adds while a file is read.
 */
#include "dashboard/flight_comparison.h"

#include <QPointer>
#include <algorithm>
#include <mutex>
#include <thread>

#include "analysis/comparison_columns.h"
#include "dashboard/session_file_names.h"
#include "dashboard/vorq_file_loading.h"

namespace vorq {

// Shared by the document and its reading thread, as the opened flight's loader does: the
// thread posts its result only under the lock and only while `owner` is set.
struct FlightComparison::LoadLink {
  std::mutex mutex;
  // Set by _startLoading and cleared by clear or dispose; the thread reads it only while holding
  // the mutex.
  FlightComparison* owner = nullptr;
};

ComparedFlight compareFlight(const std::string& fileName, const VorqTelemetrySession& session,
                             std::optional<FlightAnalysis> analysis) {
  // A ready analysis is moved in, so the summary does not have to make one again.
  ComparedSession summary = analysis ? summariseForComparison(fileName, session, std::move(*analysis))
                                     : summariseForComparison(fileName, session);
  return ComparedFlight{.summary = std::move(summary), .columns = comparisonColumns(session)};
}

FlightComparison::FlightComparison(DashboardHost& host, QObject* parent) : QObject(parent), _host(host) {}

FlightComparison::~FlightComparison() {
  // Detaches any running load before the object goes, so its thread finds no owner to post to.
  dispose();
}

bool FlightComparison::_holds(const std::string& fileName, const std::string& sessionId) const {
  // Linear scan over at most a handful of sessions, matching both file name and session id.
  for (const auto& flight : _sessions) {
    if (flight->summary.fileName == fileName && flight->summary.sessionId == sessionId) return true;
  }
  return false;
}

void FlightComparison::_append(ComparedFlight flight) {
  std::size_t slot = 0;
  // Picks the lowest slot no held session wears: with slots 0, 1 and 2 held and 1 removed, the
  // next session gets 1. The loop ends at most one past the number of held sessions.
  while (std::any_of(_sessions.begin(), _sessions.end(),
                     [slot](const auto& compared) { return compared->colourSlot == slot; })) {
    ++slot;
  }
  flight.colourSlot = slot;
  _sessions.push_back(std::make_shared<const ComparedFlight>(std::move(flight)));
}

void FlightComparison::_addReference(const OpenedFlight& flight) {
  const int shown = flight.selectedSessionIndex();
  // Only an empty comparison takes a reference; at() throws if the selected index lies outside the
  // file's sessions.
  if (_sessions.empty() && flight.file()) {
    const VorqTelemetrySession& session = flight.file()->sessions.at(static_cast<std::size_t>(shown));
    _append(compareFlight(flight.file()->fileName, session, flight.analysis(shown)));
  }
}

void FlightComparison::addSessionOf(const OpenedFlight& flight, int index) {
  const std::optional<VorqTelemetryFile>& file = flight.file();
  // A full or loading comparison, a viewer with no file or an out-of-range index is ignored, with
  // no signal.
  if (!canAdd() || !file || index < 0 || static_cast<std::size_t>(index) >= file->sessions.size()) {
    return;
  }
  _addReference(flight);
  const VorqTelemetrySession& session = file->sessions[static_cast<std::size_t>(index)];
  // When the chosen session is the one just taken as reference, _holds keeps it from appearing
  // twice.
  if (!_holds(file->fileName, session.id) && _sessions.size() < kMostSessions) {
    _append(compareFlight(file->fileName, session, flight.analysis(index)));
  }
  // Emitted even when nothing new was added, e.g. for a session already compared.
  emit changed();
}

void FlightComparison::addFromFile(const OpenedFlight& flight) {
  if (!canAdd() || !flight.file()) {
    return;
  }
  // The reference is taken now: the open file may change while the dialog is up.
  _addReference(flight);
  emit changed();
  // The QPointer turns the callback into a no-op if the comparison was destroyed while the dialog
  // was open.
  _host.chooseOpenPath(vorqFileFilter(), [self = QPointer<FlightComparison>(this)](std::optional<QString> path) {
    FlightComparison* comparison = self.data();
    // Checked again at answer time, since the comparison may have been cleared or filled while the
    // dialog was up.
    if (comparison != nullptr && path && comparison->canAdd() && !comparison->_sessions.empty()) {
      comparison->_startLoading({SessionReference{.path = *path, .sessionId = std::nullopt}});
    }
  });
}

void FlightComparison::addFromFileAt(const OpenedFlight& flight, const QString& path) {
  addSessionsAt(flight, {SessionReference{.path = path, .sessionId = std::nullopt}});
}

void FlightComparison::addSessionsAt(const OpenedFlight& flight, std::vector<SessionReference> sessions) {
  if (!canAdd() || !flight.file()) {
    return;
  }
  _addReference(flight);
  emit changed();
  if (!sessions.empty()) {
    _startLoading(std::move(sessions));
  }
}

void FlightComparison::removeSession(std::size_t index) {
  // Index 0 is the reference and cannot be removed; indexes past the end are ignored.
  if (_disposed || index == 0 || index >= _sessions.size()) {
    return;
  }
  _sessions.erase(_sessions.begin() + static_cast<std::ptrdiff_t>(index));
  emit changed();
}

namespace {

struct LoadedSessions {
  std::vector<ComparedFlight> flights;
  QStringList failures;
  std::size_t leftOut = 0;
};

// Reads the files of `wanted`, each once, and keeps the summary and columns of the sessions
// asked for in the order they were named, up to `room` of them. A file named without a session
// gives its sessions in file order, no more than there is room for.
LoadedSessions loadSessions(const std::vector<SessionReference>& wanted, std::size_t room) {
  LoadedSessions loaded;
  std::vector<QString> paths;
  // Keeps each path once, in the order first named, so every file is decoded a single time.
  for (const SessionReference& reference : wanted) {
    if (std::find(paths.begin(), paths.end(), reference.path) == paths.end()) paths.push_back(reference.path);
  }
  // Each with the position of the reference that named it.
  std::vector<std::pair<std::size_t, ComparedFlight>> found;
  for (const QString& path : paths) {
    // The decoded file lives only in this block: once summarised, its rows are let go.
    const VorqFileLoadResult result = loadVorqFile(path);
    // An unreadable file adds its notice and drops every reference to it, while the other files
    // still load.
    if (!result.file) {
      loaded.failures << result.failureNotice;
      continue;
    }
    const auto& sessions = result.file->sessions;
    // Walks the references in their given order, taking those for this file, so one decoded file
    // serves all of them.
    for (std::size_t position = 0; position < wanted.size(); ++position) {
      const SessionReference& reference = wanted[position];
      if (reference.path != path) continue;
      if (!reference.sessionId) {
        for (const VorqTelemetrySession& session : sessions) {
          // Whole-file references stop at room and count the rest as left out. Named sessions are
          // taken regardless and trimmed below.
          if (found.size() < room) {
            found.emplace_back(position, compareFlight(result.file->fileName, session));
          } else {
            ++loaded.leftOut;
          }
        }
        continue;
      }
      const auto named = std::find_if(sessions.begin(), sessions.end(), [&](const VorqTelemetrySession& session) {
        return session.id == *reference.sessionId;
      });
      if (named != sessions.end()) {
        found.emplace_back(position, compareFlight(result.file->fileName, *named));
      } else {
        // A named session missing from a file that did open is reported as a failure, not counted
        // as left out.
        loaded.failures << QStringLiteral("El archivo %1 ya no contiene la sesión %2")
                               .arg(result.displayName, QString::fromStdString(*reference.sessionId));
      }
    }
  }
  // Sorting by reference position restores the caller's order. For wanted A#s2, B, A#s1, the
  // result is s2, then B's sessions, then s1, though A was read first. The sort is stable, so one
  // whole-file reference keeps file order.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [position, flight] : found) {
    // Room is applied again over all files together, since each file's sessions were gathered
    // without counting the other files.
    if (loaded.flights.size() < room) {
      loaded.flights.push_back(std::move(flight));
    } else {
      ++loaded.leftOut;
    }
  }
  return loaded;
}

}  // namespace

void FlightComparison::_startLoading(std::vector<SessionReference> wanted) {
  _loading = true;
  // Each load gets a fresh link, so a thread whose link was abandoned by clear can never reach the
  // object again.
  _load = std::make_shared<LoadLink>();
  _load->owner = this;
  emit loadingChanged();
  // Room is fixed here; _finishLoading applies the cap again against the sessions held when the
  // result arrives.
  const std::size_t room = kMostSessions - _sessions.size();
  // Detached, as the viewer's own loader: closing the window never waits for a large file.
  std::thread([link = _load, wanted = std::move(wanted), room, counted = std::make_shared<BackgroundDecode>()] {
    auto loaded = std::make_shared<LoadedSessions>(loadSessions(wanted, room));
    // Holding the lock while posting means clear or dispose either ran first, and nothing is
    // posted, or wait until the call is queued.
    const std::lock_guard lock(link->mutex);
    if (link->owner != nullptr) {
      // The owner is the context object, so the call runs on its thread and Qt drops it if the
      // owner is destroyed first.
      QMetaObject::invokeMethod(
          link->owner,
          [owner = link->owner, loaded] {
            owner->_finishLoading(std::move(loaded->flights), loaded->failures, loaded->leftOut);
          },
          Qt::QueuedConnection);
    }
  }).detach();
}

void FlightComparison::_finishLoading(std::vector<ComparedFlight> flights, const QStringList& failures,
                                      std::size_t leftOut) {
  // Loading state is reset before the disposed check, so a late call still leaves the object idle.
  _loading = false;
  _load.reset();
  if (_disposed) {
    return;
  }
  emit loadingChanged();
  for (const QString& failure : failures) {
    _notice(failure, DashboardNotice::Kind::failure);
  }
  // The comparison may have ended while the file was read; then there is nothing to add to.
  if (_sessions.empty() || flights.empty()) {
    return;
  }
  for (ComparedFlight& flight : flights) {
    // Duplicates, such as a session already compared or one named twice, are skipped without
    // counting as left out.
    if (_holds(flight.summary.fileName, flight.summary.sessionId)) {
      continue;
    }
    if (_sessions.size() < kMostSessions) {
      _append(std::move(flight));
    } else {
      // Sessions that fit when the load began may not fit now; they join the count in the notice.
      ++leftOut;
    }
  }
  emit changed();
  if (leftOut > 0) {
    // The text says six, the value of kMostSessions.
    _notice(QStringLiteral("Se comparan como mucho seis sesiones: %1 del archivo no se añadieron.").arg(leftOut));
  }
}

void FlightComparison::setAlignment(ComparisonAlignment alignment) {
  if (_disposed || alignment == _alignment) {
    return;
  }
  _alignment = alignment;
  emit changed();
}

void FlightComparison::clear() {
  if (_disposed) {
    return;
  }
  const bool hadSessions = !_sessions.empty();
  _sessions.clear();
  // Abandons a pending load under the link's mutex, so its thread will not post, and reports that
  // loading ended.
  if (_load) {
    const std::lock_guard lock(_load->mutex);
    _load->owner = nullptr;
    _load.reset();
    _loading = false;
    emit loadingChanged();
  }
  // changed fires only when sessions existed, so clearing an empty comparison stays silent.
  if (hadSessions) {
    emit changed();
  }
}

void FlightComparison::dispose() {
  // From here on every public change and notice is ignored; calling it again, as the destructor
  // does, only repeats the detach.
  _disposed = true;
  if (_load) {
    const std::lock_guard lock(_load->mutex);
    _load->owner = nullptr;
  }
  _load.reset();
}

void FlightComparison::_notice(const QString& text, DashboardNotice::Kind kind) {
  if (!_disposed) {
    _host.showNotice({.text = text, .kind = kind});
  }
}

}  // namespace vorq
