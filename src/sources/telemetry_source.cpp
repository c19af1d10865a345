#include "sources/telemetry_source.h"

namespace vorq {

namespace {
// Queued connections copy their arguments through the meta-type system.
const bool kMetaTypesRegistered = [] {
  qRegisterMetaType<TelemetrySample>();
  qRegisterMetaType<DeviceIdentity>();
  qRegisterMetaType<FlightConfiguration>();
  qRegisterMetaType<GovernorTelemetry>();
  qRegisterMetaType<OpticalTelemetry>();
  return true;
}();
}  // namespace

TelemetrySource::TelemetrySource(QObject* parent) : QObject(parent) {
  static_cast<void>(kMetaTypesRegistered);
}

TelemetrySource::~TelemetrySource() = default;

void TelemetrySource::dispose() {
  if (_disposed) {
    return;
  }
  stop();
  _disposed = true;
}

void TelemetrySource::publishSample(const TelemetrySample& sample) {
  if (!_disposed) {
    emit samples(sample);
  }
}

void TelemetrySource::publishError(const QString& message) {
  if (!_disposed) {
    emit samplesError(message);
  }
}

void TelemetrySource::publishIdentity(const DeviceIdentity& identity) {
  if (!_disposed) {
    emit identities(identity);
  }
}

void TelemetrySource::publishConfiguration(const FlightConfiguration& configuration) {
  if (!_disposed) {
    emit configurations(configuration);
  }
}

void TelemetrySource::publishGovernor(const GovernorTelemetry& governor) {
  if (!_disposed) {
    emit governors(governor);
  }
}

void TelemetrySource::publishOptical(const OpticalTelemetry& optical) {
  if (!_disposed) {
    emit opticals(optical);
  }
}

}  // namespace vorq
