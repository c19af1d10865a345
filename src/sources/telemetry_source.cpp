/*
 * Registers the record types for queued delivery and sends every emission through publish methods,
 * which drop it once the source is disposed. publishPacket routes a decoded link packet to the
 * matching publish method, so link records pass the same check.
 */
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
  // Reading the flag keeps the registration in use; the registration runs as part of this file's
  // static initialization.
  static_cast<void>(kMetaTypesRegistered);
}

TelemetrySource::~TelemetrySource() = default;

void TelemetrySource::dispose() {
  if (_disposed) {
    return;
  }
  // stop() runs while the flag is still clear. A repeated dispose returns early, so dispose calls
  // stop only once.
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

void TelemetrySource::publishPacket(const TelemetryPacket& packet) {
  struct Publisher {
    TelemetrySource& source;
    void operator()(const SamplePacket& p) const { source.publishSample(p.sample); }
    void operator()(const IdentityPacket& p) const { source.publishIdentity(p.identity); }
    void operator()(const ConfigurationPacket& p) const { source.publishConfiguration(p.configuration); }
    void operator()(const GovernorPacket& p) const { source.publishGovernor(p.governor); }
    void operator()(const OpticalPacket& p) const { source.publishOptical(p.optical); }
  };
  // std::visit picks the overload for the alternative the packet holds; a packet type with no
  // overload here does not compile.
  std::visit(Publisher{*this}, packet);
}

}  // namespace vorq
