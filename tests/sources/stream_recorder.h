#pragma once

// Listens to a source the way the controller does (queued, all five streams and the error
// event) and keeps every event in delivery order.

#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "sources/telemetry_source.h"

namespace vorq::testing {

using StreamEvent =
    std::variant<TelemetrySample, DeviceIdentity, FlightConfiguration, GovernorTelemetry, OpticalTelemetry, QString>;

inline const char* kindOf(const StreamEvent& event) {
  constexpr const char* kKinds[] = {"sample", "identity", "configuration", "governor", "optical", "error"};
  return kKinds[event.index()];
}

// Waits on the event loop until `condition` holds; the bound is generous because it only
// matters when the test is about to fail anyway.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000) {
  return QTest::qWaitFor(condition, timeoutMs);
}

class StreamRecorder : public QObject {
 public:
  explicit StreamRecorder(TelemetrySource& source) {
    const auto record = [this](const auto& value) { events.emplace_back(value); };
    connect(&source, &TelemetrySource::samples, this, record, Qt::QueuedConnection);
    connect(&source, &TelemetrySource::identities, this, record, Qt::QueuedConnection);
    connect(&source, &TelemetrySource::configurations, this, record, Qt::QueuedConnection);
    connect(&source, &TelemetrySource::governors, this, record, Qt::QueuedConnection);
    connect(&source, &TelemetrySource::opticals, this, record, Qt::QueuedConnection);
    connect(&source, &TelemetrySource::samplesError, this, record, Qt::QueuedConnection);
  }

  // Delivers whatever the source has queued so far.
  static void deliverQueued() { QCoreApplication::sendPostedEvents(); }

  // The kinds in delivery order, separated by spaces: "identity sample governor".
  [[nodiscard]] std::string kinds() const {
    std::string text;
    for (const StreamEvent& event : events) {
      text += text.empty() ? "" : " ";
      text += kindOf(event);
    }
    return text;
  }

  template <typename T>
  [[nodiscard]] std::vector<T> all() const {
    std::vector<T> found;
    for (const StreamEvent& event : events) {
      if (const T* value = std::get_if<T>(&event)) {
        found.push_back(*value);
      }
    }
    return found;
  }

  template <typename T>
  [[nodiscard]] std::size_t count() const {
    return all<T>().size();
  }

  template <typename T>
  bool waitForCount(std::size_t wanted) {
    return waitUntil([&] { return count<T>() >= wanted; });
  }

  std::vector<StreamEvent> events;
};

}  // namespace vorq::testing
