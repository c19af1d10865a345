#pragma once

#include <QPointer>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "dashboard/telemetry_source_factory.h"
#include "sources/telemetry_source.h"

namespace vorq::testing {

// A source that emits exactly what the test tells it to, when it tells it to.
class FakeTelemetrySource final : public TelemetrySource {
 public:
  FakeTelemetrySource(SourceKind sourceKind, QString portName) : kind(sourceKind), port(std::move(portName)) {}

  [[nodiscard]] bool isRunning() const override { return _running; }
  void start() override {
    ++starts;
    if (startError) {
      throw SourceStartError(*startError);
    }
    _running = true;
  }
  void stop() override { _running = false; }

  void sendSample(const TelemetrySample& sample) { publishSample(sample); }
  void sendError(const QString& message) { publishError(message); }
  void sendIdentity(const DeviceIdentity& identity) { publishIdentity(identity); }
  void sendConfiguration(const FlightConfiguration& configuration) { publishConfiguration(configuration); }
  void sendGovernor(const GovernorTelemetry& governor) { publishGovernor(governor); }
  void sendOptical(const OpticalTelemetry& optical) { publishOptical(optical); }

  const SourceKind kind;
  const QString port;
  std::optional<std::string> startError;
  int starts = 0;

 private:
  bool _running = false;
};

// Hands out fake sources and remembers each one, so a test can drive the current source and
// check what became of the former ones.
class FakeSourceFactory final : public TelemetrySourceFactory {
 public:
  std::unique_ptr<TelemetrySource> create(SourceKind kind, const QString& port) override {
    auto source = std::make_unique<FakeTelemetrySource>(kind, port);
    if (kind == SourceKind::serial && serialStartError) {
      source->startError = serialStartError;
    }
    created.emplace_back(source.get());
    return source;
  }
  QStringList availablePorts() override { return ports; }

  // The source the controller made last (its current one).
  FakeTelemetrySource& latest() {
    FakeTelemetrySource* current = created.back().data();
    if (current == nullptr) {
      throw std::logic_error("the controller holds no source");
    }
    return *current;
  }

  QStringList ports;
  std::optional<std::string> serialStartError;
  // Null once the controller has let go of the source.
  std::vector<QPointer<FakeTelemetrySource>> created;
};

}  // namespace vorq::testing
