#pragma once

#include <cstdint>
#include <span>

#include "telemetry/telemetry_packet.h"

namespace vorq {

// Decodes the payload of one frame that has already passed the header and CRC checks.
TelemetryPacket decodeFrame(std::span<const std::uint8_t, 40> frame);

}  // namespace vorq
