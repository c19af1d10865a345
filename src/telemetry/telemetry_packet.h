/*
 * Each record kind gets its own wrapper struct, so the TelemetryPacket variant tells the five
 * kinds apart by alternative type. decodeFrame builds exactly one packet per accepted frame.
 */
#pragma once

#include <variant>

#include "telemetry/device_identity.h"
#include "telemetry/flight_configuration.h"
#include "telemetry/governor_telemetry.h"
#include "telemetry/optical_telemetry.h"
#include "telemetry/telemetry_sample.h"

namespace vorq {

// One packet per valid frame, each holding exactly one record.
struct SamplePacket {
  TelemetrySample sample;
  // Defaulted equality compares the wrapped record member by member, which makes packets and whole
  // variants comparable.
  friend bool operator==(const SamplePacket&, const SamplePacket&) = default;
};
struct IdentityPacket {
  DeviceIdentity identity;
  friend bool operator==(const IdentityPacket&, const IdentityPacket&) = default;
};
struct ConfigurationPacket {
  FlightConfiguration configuration;
  friend bool operator==(const ConfigurationPacket&, const ConfigurationPacket&) = default;
};
struct GovernorPacket {
  GovernorTelemetry governor;
  friend bool operator==(const GovernorPacket&, const GovernorPacket&) = default;
};
struct OpticalPacket {
  OpticalTelemetry optical;
  friend bool operator==(const OpticalPacket&, const OpticalPacket&) = default;
};

using TelemetryPacket = std::variant<SamplePacket, IdentityPacket, ConfigurationPacket, GovernorPacket, OpticalPacket>;

}  // namespace vorq
