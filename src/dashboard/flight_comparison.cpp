#include "dashboard/flight_comparison.h"

#include <QPointer>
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
  FlightComparison* owner = nullptr;
};

ComparedFlight compareFlight(const std::string& fileName, const VorqTelemetrySession& session) {
  return ComparedFlight{.summary = summariseForComparison(fileName, session), .columns = comparisonColumns(session)};
}

FlightComparison::FlightComparison(DashboardHost& host, QObject* parent) : QObject(parent), _host(host) {}

FlightComparison::~FlightComparison() {
  dispose();
}

bool FlightComparison::_holds(const std::string& fileName, const std::string& sessionId) const {
  for (const auto& flight : _sessions) {
    if (flight->summary.fileName == fileName && flight->summary.sessionId == sessionId) return true;
  }
  return false;
}

void FlightComparison::_addReference(const VorqTelemetryFile& file, int shown) {
  if (_sessions.empty() && shown >= 0 && static_cast<std::size_t>(shown) < file.sessions.size()) {
    const VorqTelemetrySession& session = file.sessions[static_cast<std::size_t>(shown)];
    _sessions.push_back(std::make_shared<const ComparedFlight>(compareFlight(file.fileName, session)));
  }
}

void FlightComparison::addSessionOf(const VorqTelemetryFile& file, int shown, int index) {
  if (!canAdd() || index < 0 || static_cast<std::size_t>(index) >= file.sessions.size()) {
    return;
  }
  _addReference(file, shown);
  const VorqTelemetrySession& session = file.sessions[static_cast<std::size_t>(index)];
  if (!_holds(file.fileName, session.id) && _sessions.size() < kMostSessions) {
    _sessions.push_back(std::make_shared<const ComparedFlight>(compareFlight(file.fileName, session)));
  }
  emit changed();
}

void FlightComparison::addFromFile(const VorqTelemetryFile& file, int shown) {
  if (!canAdd()) {
    return;
  }
  // The reference is taken now: the open file may change while the dialog is up.
  _addReference(file, shown);
  emit changed();
  _host.chooseOpenPath(vorqFileFilter(), [self = QPointer<FlightComparison>(this)](std::optional<QString> path) {
    FlightComparison* comparison = self.data();
    if (comparison != nullptr && path && comparison->canAdd() && !comparison->_sessions.empty()) {
      comparison->_startLoading(*path);
    }
  });
}

void FlightComparison::addFromFileAt(const VorqTelemetryFile& file, int shown, const QString& path) {
  if (!canAdd()) {
    return;
  }
  _addReference(file, shown);
  emit changed();
  _startLoading(path);
}

void FlightComparison::_startLoading(const QString& path) {
  _loading = true;
  _load = std::make_shared<LoadLink>();
  _load->owner = this;
  emit loadingChanged();
  const std::size_t room = kMostSessions - _sessions.size();
  // Detached, as the viewer's own loader: closing the window never waits for a large file.
  std::thread([link = _load, path, room, counted = std::make_shared<BackgroundDecode>()] {
    std::vector<ComparedFlight> flights;
    std::size_t leftOut = 0;
    QString failure;
    {
      // The decoded file lives only in this block: once summarised, its rows are let go.
      VorqFileLoadResult result = loadVorqFile(path);
      if (result.file) {
        for (const VorqTelemetrySession& session : result.file->sessions) {
          if (flights.size() < room) {
            flights.push_back(compareFlight(result.file->fileName, session));
          } else {
            ++leftOut;
          }
        }
      } else {
        failure = result.failureNotice;
      }
    }
    auto shared = std::make_shared<std::vector<ComparedFlight>>(std::move(flights));
    const std::lock_guard lock(link->mutex);
    if (link->owner != nullptr) {
      QMetaObject::invokeMethod(
          link->owner,
          [owner = link->owner, shared, failure, leftOut] {
            owner->_finishLoading(std::move(*shared), failure, leftOut);
          },
          Qt::QueuedConnection);
    }
  }).detach();
}

void FlightComparison::_finishLoading(std::vector<ComparedFlight> flights, const QString& failureNotice,
                                      std::size_t leftOut) {
  _loading = false;
  _load.reset();
  if (_disposed) {
    return;
  }
  emit loadingChanged();
  if (!failureNotice.isEmpty()) {
    _notice(failureNotice, DashboardNotice::Kind::failure);
    return;
  }
  // The comparison may have ended while the file was read; then there is nothing to add to.
  if (_sessions.empty()) {
    return;
  }
  for (ComparedFlight& flight : flights) {
    if (_sessions.size() < kMostSessions) {
      _sessions.push_back(std::make_shared<const ComparedFlight>(std::move(flight)));
    } else {
      ++leftOut;
    }
  }
  emit changed();
  if (leftOut > 0) {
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
  if (_load) {
    const std::lock_guard lock(_load->mutex);
    _load->owner = nullptr;
    _load.reset();
    _loading = false;
    emit loadingChanged();
  }
  if (hadSessions) {
    emit changed();
  }
}

void FlightComparison::dispose() {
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
