#pragma once

#include <string>

#include "telemetry/telemetry_packet.h"

namespace vorq::cli {

// One compact JSON object per packet: "kind", then every field of the record under its own
// name. Durations are integer microseconds; enumerations are their value names.
std::string packetJson(const TelemetryPacket& packet);

std::string sampleJson(const TelemetrySample& sample);
std::string identityJson(const DeviceIdentity& identity);
std::string configurationJson(const FlightConfiguration& configuration);
std::string governorJson(const GovernorTelemetry& governor);
std::string opticalJson(const OpticalTelemetry& optical);

}  // namespace vorq::cli
