/*
 * Picks the telemetry transport for each source kind (a serial port, UDP, or the simulator) and
 * lists serial ports by asking the serial source.
 */
#include "dashboard/live_source_factory.h"

#include "sources/serial_telemetry_source.h"
#include "sources/simulated_telemetry_source.h"
#include "sources/udp_telemetry_source.h"

namespace vorq {

std::unique_ptr<TelemetrySource> LiveSourceFactory::create(SourceKind kind, const QString& port) {
  switch (kind) {
    case SourceKind::serial: return std::make_unique<SerialTelemetrySource>(port);
    case SourceKind::wifi: return std::make_unique<UdpTelemetrySource>();
    // The simulator breaks out of the switch so that it shares the fallback below.
    case SourceKind::simulator: break;
  }
  return std::make_unique<SimulatedTelemetrySource>();
}

QStringList LiveSourceFactory::availablePorts() {
  return SerialTelemetrySource::availablePorts();
}

}  // namespace vorq
