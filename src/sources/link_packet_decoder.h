#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "sources/v4_identity_gate.h"
#include "telemetry/telemetry_frame_parser.h"

namespace vorq {

// What the serial and UDP sources share: the bytes of a link, as they arrive, turned into the
// packets a source may publish. The frame parser finds the packets; the V4 gate decides which
// of them pass.
class LinkPacketDecoder {
 public:
  // A new connection: the gate closes until a V4 timer identifies itself again.
  void restart() { _gate.reset(); }

  // Parses `bytes` (any piece of the stream) and hands each admitted packet to `publish`, in
  // stream order.
  void decode(std::span<const std::uint8_t> bytes, const std::function<void(const TelemetryPacket&)>& publish);

 private:
  TelemetryFrameParser _parser;
  V4IdentityGate _gate;
  // Reused for every piece, so a steady stream allocates nothing.
  std::vector<TelemetryPacket> _packets;
};

}  // namespace vorq
